#pragma once
// The desktop bar's enumerations and the codes its window-message handlers speak. Its edge,
// TAppBarEdge, is stored in the settings too and comes with the other stored codes.

#include "codes/StoredCodes.h"

#include "codes/StoredCodes.h"  // TAppBarEdge

#include <cstdint>
#include <initializer_list>

enum TAppBarFlag : std::uint8_t { abfAllowLeft, abfAllowTop, abfAllowRight, abfAllowBottom, abfAllowFloat };

enum TAppBarTaskEntry : std::uint8_t { abtShow, abtHide, abtFloatDependent };

constexpr bool IsDockingEdge(TAppBarEdge edge) { return edge <= abeBottom; }

// How the bar's window looks to the window manager.
enum class TAppBarWindowStyle {
    Docked,            // a dock window without frame
    FloatingFramed,    // a normal window with caption and sizing frame
    FloatingFrameless, // a normal window without caption, sized at its own border band
};

// A set of TAppBarFlag, one bit per flag (bit 0 = abfAllowLeft ... bit 4 = abfAllowFloat).
class TAppBarFlags {
public:
    constexpr TAppBarFlags() = default;
    constexpr TAppBarFlags(std::initializer_list<TAppBarFlag> flags)
    {
        for (TAppBarFlag flag : flags)
            m_bits |= std::uint8_t(1u << flag);
    }
    static constexpr TAppBarFlags All()
    {
        return {abfAllowLeft, abfAllowTop, abfAllowRight, abfAllowBottom, abfAllowFloat};
    }
    static constexpr TAppBarFlags FromBits(std::uint8_t bits)
    {
        TAppBarFlags flags;
        flags.m_bits = bits;
        return flags;
    }
    constexpr std::uint8_t Bits() const { return m_bits; }
    constexpr bool Has(TAppBarFlag flag) const { return (m_bits & (1u << flag)) != 0; }
    // The flag that allows docking at `edge` (a docking edge).
    constexpr bool AllowsEdge(TAppBarEdge edge) const { return IsDockingEdge(edge) && Has(TAppBarFlag(edge)); }
    constexpr bool AllowsAnyEdge() const { return (m_bits & 0x0F) != 0; }

    friend constexpr bool operator==(TAppBarFlags, TAppBarFlags) = default;

private:
    std::uint8_t m_bits = 0;
};

// Hit-test codes (the values of Windows' WM_NCHITTEST answers).
enum : int {
    HTNOWHERE = 0,
    HTCLIENT = 1,
    HTCAPTION = 2,
    HTLEFT = 10,
    HTRIGHT = 11,
    HTTOP = 12,
    HTTOPLEFT = 13,
    HTTOPRIGHT = 14,
    HTBOTTOM = 15,
    HTBOTTOMLEFT = 16,
    HTBOTTOMRIGHT = 17,
    HTBORDER = 18,
};

// The side being sized (Windows' WMSZ_* values).
enum : int {
    WMSZ_LEFT = 1,
    WMSZ_RIGHT = 2,
    WMSZ_TOP = 3,
    WMSZ_TOPLEFT = 4,
    WMSZ_TOPRIGHT = 5,
    WMSZ_BOTTOM = 6,
    WMSZ_BOTTOMLEFT = 7,
    WMSZ_BOTTOMRIGHT = 8,
};

// The sizing side that belongs to a hit-test code (HTLEFT..HTBOTTOMRIGHT); 0 for other codes.
constexpr int SizingSideOfHitCode(int code)
{
    return code >= HTLEFT && code <= HTBOTTOMRIGHT ? code - HTLEFT + WMSZ_LEFT : 0;
}
