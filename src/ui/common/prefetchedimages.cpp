/*
 * Provides the single PrefetchedImages instance of the process, built on the first call.
 */
#include "ui/common/prefetchedimages.h"

PrefetchedImages& PrefetchedImages::process() {
    static PrefetchedImages images;
    return images;
}
