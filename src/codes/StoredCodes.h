#pragma once
// The numbers that several libraries share and the settings file stores: the bar's edge (also
// the setting `Position`), a subscription's band and its item limit. Header only, so that every
// library can name them without linking another.

#include <cstdint>

// The bar's edge; `Position` holds abeTop, abeBottom or abeFloat.
enum TAppBarEdge : std::uint8_t { abeLeft, abeTop, abeRight, abeBottom, abeUnknown, abeFloat };

// `Ticker` of a subscription: the band it is shown on. Other stored numbers join no band.
enum TFeedBand : std::int32_t { fbNone = 0, fbTop = 1, fbBottom = 2 };

// `LimitType` of a subscription: which of a document's items reach the band (`Limit` says how
// many, or which time window).
enum TLimitType : std::int32_t { ltAll = 0, ltItems = 1, ltTime = 2 };
