#include "SampleFile.h"

#include <QtEndian>

#include <algorithm>

namespace tessarin {

QByteArray encodeSamples(std::span<const std::int32_t> samples)
{
    QByteArray bytes(qsizetype(samples.size()) * kSampleBytes, Qt::Uninitialized);
    // Qt copies with memcpy, which must not see the null data of an empty span.
    if (!samples.empty())
        qToLittleEndian<qint32>(samples.data(), qsizetype(samples.size()), bytes.data());
    return bytes;
}

std::vector<std::int32_t> decodeSamples(const QByteArray& bytes, std::int64_t count)
{
    std::vector<std::int32_t> samples(std::size_t(std::max<std::int64_t>(count, 0)), 0);
    const std::int64_t whole = std::min<std::int64_t>(std::int64_t(samples.size()), bytes.size() / kSampleBytes);
    if (whole > 0)
        qFromLittleEndian<qint32>(bytes.constData(), qsizetype(whole), samples.data());
    return samples;
}

} // namespace tessarin
