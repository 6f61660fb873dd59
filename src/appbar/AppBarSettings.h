#pragma once
// TAppBarSettings: the bar's settings block as stored in the registry (84 bytes,
// little-endian, the default value of the bar's key).

#include "appbar/AppBarTypes.h"

#include <QByteArray>

#include <cstdint>
#include <optional>

struct TAppBarSettings {
    static constexpr int BlockSize = 84;

    TAppBarEdge Edge = abeFloat;
    TAppBarFlags Flags;
    bool AutoHide = false;
    bool AlwaysOnTop = false;
    bool SlideEffect = false;
    std::int32_t SlideTime = 0;
    std::int32_t HorzSizeInc = 0;
    std::int32_t VertSizeInc = 0;
    std::int32_t VertDockSize = 0;
    std::int32_t HorzDockSize = 0;
    std::int32_t FloatLeft = 0;
    std::int32_t FloatTop = 0;
    std::int32_t FloatRight = 0;
    std::int32_t FloatBottom = 0;
    std::int32_t MinWidth = 0;
    std::int32_t MinHeight = 0;
    std::int32_t MaxWidth = 0;
    std::int32_t MaxHeight = 0;
    std::int32_t MinVertDockSize = 0;
    std::int32_t MinHorzDockSize = 0;
    std::int32_t MaxVertDockSize = 0;
    std::int32_t MaxHorzDockSize = 0;
    TAppBarTaskEntry TaskEntry = abtFloatDependent;

    QByteArray ToBytes() const;
    // No value unless `block` is exactly BlockSize bytes long.
    static std::optional<TAppBarSettings> FromBytes(const QByteArray &block);
};
