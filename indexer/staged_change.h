// A change written together with the data set: made ready before the data set is put in place,
// and put in place right after it.
#pragma once

namespace falbrix {

class StagedChange {
public:
    virtual ~StagedChange() = default;
    // Throws when the change cannot be made ready; nothing is in place then.
    virtual void stage() = 0;
    virtual void commit() = 0;
};

} // namespace falbrix
