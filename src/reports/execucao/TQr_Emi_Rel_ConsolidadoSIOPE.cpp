#include "reports/execucao/TQr_Emi_Rel_ConsolidadoSIOPE.h"

namespace tavrin {

using namespace report;

TQr_Emi_Rel_ConsolidadoSIOPE::TQr_Emi_Rel_ConsolidadoSIOPE()
{
    documentName = QStringLiteral("TQr_Emi_Rel_ConsolidadoSIOPE");
    onStart([this] { funcao_ = subfuncao_ = fonte_ = {}; });
    montarOrgao();
    const Font b = sans(6.5, true);
    struct Nivel {
        const char* coluna;
        const char* descricao;
        const char* cabecalho;
        const char* rodape;
        const char* rotulo;
        Oito* totais;
    };
    const Nivel niveis[] = {{"FUNCAO", "D_FUNCAO", "QRGroup2", "QRBand2", "Total da Função:", &funcao_},
                            {"SUBFUNCAO", "D_SUBFUNCAO", "QRGroup3", "QRBand1", "Total da Subfunção:", &subfuncao_},
                            {"FONTE", "D_FONTE", "QRGroup4", "QRBand4", "Total da Fonte:", &fonte_}};
    for (const Nivel& n : niveis) {
        const QString coluna = QString::fromLatin1(n.coluna);
        const QString descricao = QString::fromLatin1(n.descricao);
        Group& g = addGroup(coluna);
        g.header.name = QString::fromLatin1(n.cabecalho);
        g.header.height = 5;
        Element* codigo = &g.header.text(Col::codigo, 0.5, Col::descricao, 4, {}, b);
        Element* desc = &g.header.text(Col::descricao, 0.5, Col::valores - Col::descricao, 4, {}, b);
        g.header.beforePrint = [this, codigo, desc, coluna, descricao](Band&) {
            codigo->text = row().text(coluna);
            desc->text = row().text(descricao);
        };
        g.footer.name = QString::fromLatin1(n.rodape);
        linhaTotal(g.footer, QString::fromUtf8(n.rotulo), coluna, *n.totais);
    }
    // The natureza line: its row's figures, added to the fonte, subfunção and
    // função totals. A natureza without an appropriation has no such row: its
    // line names it and adds nothing.
    Group& g = addGroup(QStringLiteral("NDESP"));
    g.header.name = QStringLiteral("QRGroup5");
    g.header.height = 5;
    Element* natureza = &g.header.text(Col::codigo, 0.5, Col::valores - 20, 4, {}, b);
    Element* total = &g.header.text(Col::valores - 18, 0.5, 17, 4, QStringLiteral("Total R$"), b, Qt::AlignRight);
    const auto valores = valoresNaBanda(g.header, 0.5, b);
    g.header.beforePrint = [this, natureza, total, valores](Band&) {
        natureza->text =
            row().text(QStringLiteral("NDESP")) + QStringLiteral(" - ") + row().text(QStringLiteral("D_NDESP"));
        const bool temLinha = row().text(QStringLiteral("SIT")) == QLatin1String("000");
        total->visible = temLinha;
        for (Element* e : valores)
            e->text.clear();
        if (!temLinha)
            return;
        const Oito v = figuras();
        escrever(valores, v);
        for (Oito* t : {&fonte_, &subfuncao_, &funcao_})
            somar(*t, v);
    };
    g.footer.enabled = false;
    montarDetalheEResumo();
}

} // namespace tavrin
