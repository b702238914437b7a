// The viewer calls the plug-in through C, and nothing may be thrown back into it. A procedure
// that cannot have the memory it asks for, or fails otherwise, gives up its work, says so on
// standard output and answers the viewer as it answers a failed step. A failing viewer
// operation is not caught here: it belongs to the frame that guards it.
#pragma once

#include <exception>
#include <iostream>
#include <new>
#include <type_traits>

namespace falbrix {

template <typename Result, typename Work>
Result shieldedCall(const char* procedure, Result failed, Work&& work) noexcept {
    try {
        return work();
    } catch (const std::bad_alloc&) {
        std::cout << procedure << ": out of memory\n";
    } catch (const std::exception& failure) {
        std::cout << procedure << ": " << failure.what() << "\n";
    }
    return failed;
}

template <typename Work> void shieldedCall(const char* procedure, Work&& work) noexcept {
    shieldedCall(procedure, 0, [&] {
        work();
        return 0;
    });
}

} // namespace falbrix
