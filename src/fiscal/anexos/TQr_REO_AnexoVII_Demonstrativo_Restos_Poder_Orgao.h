#pragma once
// The print of Anexo VII ("Demonstrativo dos Restos a Pagar por Poder e
// Órgão"), A4 landscape, in the fiscal frame: one line per row of report
// 206 in REFERENCIA1 order, the caption and twelve columns: processed
// restos inscribed (a, b), paid (c: VALOR04), cancelled (d: VALOR03) and
// outstanding (e); not processed inscribed (f, g), liquidated (h), paid
// (i), cancelled (j) and outstanding (k); the total outstanding (L). The
// total line "01.07" prints bold on light grey under a rule.
//
//   TQr_REO_AnexoVII_Demonstrativo_Restos_Poder_Orgao rel(banco, EdicaoRREO::E2021);
//   rel.setRows(linhas);
//
// The two "Em 31/Dez/" columns carry the previous exercise (ANO_ANTERIOR of
// the parameters); from the 2020 exercise the processed group reads
// "RESTOA A PAGAR PROCESSADO" on one line.
#include "fiscal/anexos/EdicoesRREO.h"
#include "fiscal/anexos/MolduraFiscal.h"

namespace tavrin {

inline const QString kTituloRestosPoderOrgaoAnexoVII =
    QStringLiteral("DEMONSTRATIVO DOS RESTOS A PAGAR POR PODER E ÓRGÃO");

class TQr_REO_AnexoVII_Demonstrativo_Restos_Poder_Orgao : public LayoutFiscal {
public:
    TQr_REO_AnexoVII_Demonstrativo_Restos_Poder_Orgao(db::Database& banco, EdicaoRREO edicao);

private:
    void aoIniciar();

    db::Database& banco_;
    QString anoAnterior_;
    report::Element* grupoUmaLinha_ = nullptr;
    std::array<report::Element*, 2> grupoDuasLinhas_{};
};

} // namespace tavrin
