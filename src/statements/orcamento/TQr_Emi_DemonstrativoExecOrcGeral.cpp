/*
 * Feeds appropriation rows into the bands of the inherited monthly execution statement. An adapter
 * translates each row into the code, the line of amounts and the reallocation received that the
 * base asks for, and the amounts are derived in valoresAnexoXI. The report class supplies the
 * variant settings and, at each start, the organ and action descriptions.
 */
#include "statements/orcamento/TQr_Emi_DemonstrativoExecOrcGeral.h"

#include "planning/relatorios/AnexosOrcamentoLOA.h"

namespace tavrin {

using Valores = TQr_Emi_AnexoIII_DemonstrativoExecOrcGeral::Valores;

namespace {

class AdaptadorDotacoes : public TQr_Emi_AnexoIII_DemonstrativoExecOrcGeral::AdaptadorLinhas {
public:
    QString codigo(const report::Row& r) const override
    {
        auto t = [&](const char* c) { return r.text(QLatin1String(c)).trimmed(); };
        return t("FUNCAO") + u'.' + t("SUBFUNCAO") + u'.' + t("PROGRAMA") + u'.' + t("ACAO") + u'.' + t("NDESP") +
               u'.' + t("FONTE");
    }
    Valores valores(const report::Row& r) const override { return valoresAnexoXI(r); }
    // Gives the amount received alone, whereas the reallocation column of valores is already net
    // of what was given.
    Currency remanejamentoRecebido(const report::Row& r) const override
    {
        return r.currency(QStringLiteral("VL_REMANDEB"));
    }
};

} // namespace

// With a law value of 1000, supplementary 200, annulled 50, received 30 and given 80, the
// authorised amount is 1230 - 130 = 1100. If 700 is committed and 500 paid up to the month, 200 is
// left to pay and the budget balance is 400.
Valores valoresAnexoXI(const report::Row& r)
{
    auto c = [&](const char* n) { return r.currency(QLatin1String(n)); };
    const Currency autorizada = c("VL_LEIATUAL") + c("VL_ESP") + c("VL_EXT") + c("VL_SUP") + c("VL_REMANDEB") -
                                (c("VL_ANU") + c("VL_REMANCRED"));
    const Currency empenhada = c("VL_VEMES") + c("VL_VEATMES");
    const Currency paga = c("VL_VPEMES") + c("VL_VPEATMES");
    // The values are matched by position, so their order must follow the fields of Valores.
    return {c("VL_LEIATUAL"),
            c("VL_ESP") + c("VL_EXT"),
            c("VL_SUP"),
            c("VL_ANU"),
            c("VL_REMANDEB") - c("VL_REMANCRED"),
            autorizada,
            c("VL_VEMES"),
            empenhada,
            c("VL_VPEMES"),
            paga,
            empenhada - paga,
            autorizada - empenhada};
}

TQr_Emi_DemonstrativoExecOrcGeral::TQr_Emi_DemonstrativoExecOrcGeral(db::Database& banco)
    : TQr_Emi_AnexoIII_DemonstrativoExecOrcGeral(
          Variante{QStringLiteral("TQr_Emi_DemonstrativoExecOrcGeral"),
                   false,
                   false,
                   true,
                   {QStringLiteral("Remanej."), QStringLiteral("Recebido -"), QStringLiteral("Cedido")}},
          std::make_unique<AdaptadorDotacoes>()),
      banco_(banco)
{}

// Sets the descriptions before handing over to the base start, which still has to be called. They
// are read again at every start.
void TQr_Emi_DemonstrativoExecOrcGeral::reportStart()
{
    setDescricoes(descricoesRegistroLOA(banco_, RegistroLOA::Orgao), descricoesRegistroLOA(banco_, RegistroLOA::Acao));
    TQr_Emi_AnexoIII_DemonstrativoExecOrcGeral::reportStart();
}

} // namespace tavrin
