#pragma once

#include <QList>
#include <algorithm>

// The value below which a share p (0 to 1) of the samples lie, nearest rank; 0 without samples.
inline double percentile(QList<double> values, double p) {
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    const auto at =
        qsizetype(std::min<double>(double(values.size() - 1), p * double(values.size() - 1) + 0.5));
    return values.at(at);
}
