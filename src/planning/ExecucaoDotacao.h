#pragma once
// The budget execution of the appropriations, summed per classification.
#include <QString>

namespace tavrin {

// Per year, órgão, função, subfunção, programa, ação, the expense nature cut
// to six digits (and the resource, `comFonte`), for law values above zero:
// the law value and the year's execution, with the "BIM" columns over the
// bimester the using form writes (default January and February).
QString SqlExecucaoDotacao(bool comFonte);

} // namespace tavrin
