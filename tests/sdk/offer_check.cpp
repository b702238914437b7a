// Compiled by the tests, never linked: FALBRIX_OFFER takes a procedure of its slot's type and
// refuses one of another type (built with FALBRIX_OFFER_WRONG_TYPE).
#include "sdk/falbrix_viewer_sdk.h"

namespace {

#ifdef FALBRIX_OFFER_WRONG_TYPE
// The page number passed as a 16-bit number, not as GetPageNumberProc's 32-bit one.
int16_t GetPageNumber(FalbrixPageView) {
    return 0;
}
#else
int32_t GetPageNumber(FalbrixPageView) {
    return 0;
}
#endif

} // namespace

void fillView(FalbrixProc* view) {
    FALBRIX_OFFER(view, GetPageNumber);
}
