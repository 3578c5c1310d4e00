/*
 * Looks up a replay speed's label by its enum value, so table and enum must keep one order.
 */
#include "replayspeed.h"

namespace ReplaySpeed {

QString name(Speed speed)
{
    static const char* const texts[] = {"0.5x", "1x", "2x", "4x", "8x", "Max"};
    const int index = int(speed);
    return QString::fromLatin1(index >= 0 && index <= 5 ? texts[index] : texts[1]);
}

QList<Speed> speeds()
{
    return {Half, x1, x2, x4, x8, Max};
}

} // namespace ReplaySpeed
