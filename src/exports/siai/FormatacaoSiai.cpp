/*
 * Formats SIAI amounts by running them through a one-field record layout, so a lone amount and a
 * record field built here share one width and one kind. The absolute form only drops the sign
 * before taking the same path.
 */
#include "exports/siai/FormatacaoSiai.h"

namespace tavrin {

namespace {
inline constexpr int kLarguraValor = 14;

// Built on the first call and then kept for the rest of the run.
const RecordLayout& layoutValor()
{
    static const RecordLayout l{QStringLiteral("SIAI valor"),
                                kLarguraValor,
                                {campoValorSiai(QStringLiteral("Valor"), 1, QStringLiteral("VALOR"))}};
    return l;
}
} // namespace

CampoFixo campoValorSiai(const QString& nome, int inicio, const QString& coluna)
{
    return {nome, inicio, kLarguraValor, Kind::Money, column(coluna)};
}

CampoLargura campoValorSiai(const QString& nome, const QString& coluna)
{
    return {nome, kLarguraValor, Kind::Money, column(coluna)};
}

QString FormatarValorSIAI_2020(const Currency& valor)
{
    return formatarCampoFixo(layoutValor(), layoutValor().campos.front(), valor);
}

QString FormatarValorAbsolutoSIAI_2020(const Currency& valor)
{
    return FormatarValorSIAI_2020(valor.abs());
}

} // namespace tavrin
