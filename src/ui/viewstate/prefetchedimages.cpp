/*
 * Builds the set on the first call and returns that same object on later ones.
 */
#include "ui/viewstate/prefetchedimages.h"

PrefetchedImages& PrefetchedImages::process() {
    static PrefetchedImages images;
    return images;
}
