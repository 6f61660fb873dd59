#pragma once
// TAppBarSettings: the bar's published settings, held once. The bar's properties read and write
// these fields, and the block stored in the registry is this record (84 bytes, little-endian,
// the default value of the bar's key). The initial values are the bar's defaults, apart from
// the maximum sizes, which the bar takes from the primary screen.

#include "appbar/AppBarTypes.h"
#include "platform/TRect.h"

#include <QByteArray>

#include <cstdint>
#include <optional>

struct TAppBarSettings {
    static constexpr int BlockSize = 84;

    TAppBarEdge Edge = abeFloat; // the edge last written (StoredEdge)
    TAppBarFlags Flags = TAppBarFlags::All();
    bool AutoHide = false;
    bool AlwaysOnTop = true;
    bool SlideEffect = true;
    std::int32_t SlideTime = 400;
    std::int32_t HorzSizeInc = 1;
    std::int32_t VertSizeInc = 1;
    std::int32_t VertDockSize = 32;
    std::int32_t HorzDockSize = 32;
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

    // FloatLeft, FloatTop, FloatRight and FloatBottom as one rectangle.
    TRect FloatRect() const { return TRect{FloatLeft, FloatTop, FloatRight, FloatBottom}; }
    void SetFloatRect(const TRect &rect)
    {
        FloatLeft = rect.Left;
        FloatTop = rect.Top;
        FloatRight = rect.Right;
        FloatBottom = rect.Bottom;
    }

    QByteArray ToBytes() const;
    // No value unless `block` is exactly BlockSize bytes long. An Edge byte that names no edge
    // (above abeFloat) reads as abeFloat: the bar then floats at its float rectangle.
    static std::optional<TAppBarSettings> FromBytes(const QByteArray &block);
};
