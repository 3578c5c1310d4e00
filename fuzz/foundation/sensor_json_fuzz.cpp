// Sensor JSON reader: any document gives sensors or refusals, and a sensor
// that was read writes an object that reads back to the same object.
#include "sensorinfo.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

void check(const QJsonValue& value)
{
    std::unique_ptr<SensorInfo> sensor(SensorInfo::createFromJson(value.toObject()));
    if (!sensor)
        return;
    const QJsonObject written = sensor->toJson();
    std::unique_ptr<SensorInfo> again(SensorInfo::createFromJson(written));
    if (!again || again->toJson() != written)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QJsonDocument document = QJsonDocument::fromJson(
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (document.isObject())
        check(document.object());
    for (const QJsonValue& element : document.array())
        check(element);
    return 0;
}
