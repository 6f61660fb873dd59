/*
 * Packs TAppBarSettings into its fixed 84-byte little-endian block and unpacks it again. Bytes 4
 * to 8 hold the edge, the flag bits and three booleans. The member-pointer table gives the
 * seventeen 4-byte fields from offset 12 on, and byte 80 holds the task entry. Writing and reading
 * walk the same table, so a field's place in the block is its position in the table.
 */
#include "appbar/AppBarSettings.h"

#include <QtEndian>

namespace {

// The 4-byte fields from offset 12 on, in block order.
constexpr std::int32_t TAppBarSettings::*IntegerFields[] = {
    &TAppBarSettings::SlideTime,       &TAppBarSettings::HorzSizeInc,     &TAppBarSettings::VertSizeInc,
    &TAppBarSettings::VertDockSize,    &TAppBarSettings::HorzDockSize,    &TAppBarSettings::FloatLeft,
    &TAppBarSettings::FloatTop,        &TAppBarSettings::FloatRight,      &TAppBarSettings::FloatBottom,
    &TAppBarSettings::MinWidth,        &TAppBarSettings::MinHeight,       &TAppBarSettings::MaxWidth,
    &TAppBarSettings::MaxHeight,       &TAppBarSettings::MinVertDockSize, &TAppBarSettings::MinHorzDockSize,
    &TAppBarSettings::MaxVertDockSize, &TAppBarSettings::MaxHorzDockSize,
};
constexpr int FirstIntegerOffset = 12;
constexpr int TaskEntryOffset = 80;

// Stops the build if the table and TaskEntryOffset disagree: 12 + 4 × 17 = 80, so adding a field
// means moving the task entry.
static_assert(FirstIntegerOffset + 4 * int(std::size(IntegerFields)) == TaskEntryOffset);

} // namespace

QByteArray TAppBarSettings::ToBytes() const
{
    // The block starts zeroed, so the bytes no field writes (9 to 11 and 81 to 83) are 0.
    QByteArray block(BlockSize, '\0');
    auto *bytes = reinterpret_cast<uchar *>(block.data());
    qToLittleEndian<std::int32_t>(BlockSize, bytes);
    bytes[4] = Edge;
    bytes[5] = Flags.Bits();
    bytes[6] = AutoHide ? 1 : 0;
    bytes[7] = AlwaysOnTop ? 1 : 0;
    bytes[8] = SlideEffect ? 1 : 0;
    int offset = FirstIntegerOffset;
    for (auto field : IntegerFields) {
        qToLittleEndian<std::int32_t>(this->*field, bytes + offset);
        offset += 4;
    }
    bytes[TaskEntryOffset] = TaskEntry;
    return block;
}

std::optional<TAppBarSettings> TAppBarSettings::FromBytes(const QByteArray &block)
{
    // Only the length of the block is checked; the size written into its first four bytes is not
    // read.
    if (block.size() != BlockSize)
        return std::nullopt;
    const auto *bytes = reinterpret_cast<const uchar *>(block.constData());
    TAppBarSettings settings;
    settings.Edge = bytes[4] <= abeFloat ? TAppBarEdge(bytes[4]) : abeFloat;
    settings.Flags = TAppBarFlags::FromBits(bytes[5]);
    settings.AutoHide = bytes[6] != 0;
    settings.AlwaysOnTop = bytes[7] != 0;
    settings.SlideEffect = bytes[8] != 0;
    int offset = FirstIntegerOffset;
    for (auto field : IntegerFields) {
        // Each value is read as a signed 32-bit little-endian integer at the same offset ToBytes
        // wrote it.
        settings.*field = qFromLittleEndian<std::int32_t>(bytes + offset);
        offset += 4;
    }
    settings.TaskEntry = TAppBarTaskEntry(bytes[TaskEntryOffset]);
    return settings;
}
