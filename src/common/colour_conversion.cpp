// Colour-model conversion between 4-bit red/green/blue and hue (degrees),
// saturation and value (percent), in single precision, truncating.
#include <cmath>

#include "common/other_helpers.h"

int32_t *RGB2HSV(int32_t *record)
{
    if (record == nullptr)
        return record;
    const float r = static_cast<float>(record[0]) / 15.0f;
    const float g = static_cast<float>(record[1]) / 15.0f;
    const float b = static_cast<float>(record[2]) / 15.0f;
    const float max = std::fmax(r, std::fmax(g, b));
    const float min = std::fmin(r, std::fmin(g, b));
    const float d = max - min;
    const float value = max;
    const float saturation = max == 0.0f ? 0.0f : d / max;
    float hue = 0.0f;
    if (saturation != 0.0f) {
        if (r == max)
            hue = 60.0f * ((g - b) / d);
        else if (g == max)
            hue = 60.0f * ((b - r) / d + 2.0f);
        else
            hue = 60.0f * ((r - g) / d + 4.0f);
        if (hue < 0.0f)
            hue += 360.0f;
    }
    record[0] = static_cast<int32_t>(hue);
    record[1] = static_cast<int32_t>(saturation * 100.0f);
    record[2] = static_cast<int32_t>(value * 100.0f);
    return record;
}

int32_t *HSV2RGB(int32_t *record)
{
    if (record == nullptr)
        return record;
    const float sixths = static_cast<float>(record[0]) / 60.0f;
    const float v = static_cast<float>(record[2]) / 100.0f;
    const float s = static_cast<float>(record[1]) / 100.0f;
    // The smallest sector k with sixths - k <= 1, so a hue of exactly 60
    // stays in sector 0 with f = 1. A hue of 0 (reds, and every grey that
    // RGB2HSV gives) belongs to sector 0 with f = 0, not to no sector.
    auto k = static_cast<int32_t>(std::ceil(sixths - 1.0f));
    if (record[0] == 0)
        k = 0;
    const float f = sixths - static_cast<float>(k);
    const float p = v * (1.0f - s);
    const float q = v * (1.0f - s * f);
    const float t = v * (1.0f - s * (1.0f - f));
    float red = 0.0f, green = 0.0f, blue = 0.0f;
    switch (k) {
    case 0:
        red = v, green = t, blue = p;
        break;
    case 1:
        red = q, green = v, blue = p;
        break;
    case 2:
        red = p, green = v, blue = t;
        break;
    case 3:
        red = p, green = q, blue = v;
        break;
    case 4:
        red = t, green = p, blue = v;
        break;
    case 5:
        red = v, green = p, blue = q;
        break;
    default:
        break;
    }
    record[0] = static_cast<int32_t>(red * 15.0f);
    record[1] = static_cast<int32_t>(green * 15.0f);
    record[2] = static_cast<int32_t>(blue * 15.0f);
    return record;
}
