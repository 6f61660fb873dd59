#pragma once
// Small things every test folder uses: where the sources, the shared corpus and the built
// program live.

#include <QString>

namespace testsupport {

inline QString sourceDir() { return QStringLiteral(STRANDLINE_SOURCE_DIR); }
inline QString corpusDir() { return QStringLiteral(STRANDLINE_CORPUS_DIR); }
inline QString binDir() { return QStringLiteral(STRANDLINE_BIN_DIR); }
inline QString fixture(const QString &relative) { return sourceDir() + QStringLiteral("/tests/fixtures/") + relative; }

} // namespace testsupport
