#pragma once
#include <QString>

namespace tavrin {

// Downloads one URL into a file, never from a cache. True once the whole
// content is written; a URL that cannot be fetched (unreachable host, an
// HTTP error status) returns false and leaves no file behind. A destination
// that cannot be written throws std::runtime_error.
bool BaixarArquivoUrl(const QString& url, const QString& destino, int timeoutSegundos = 60);

} // namespace tavrin
