#include "planning/relatorios/TQr_Rel_Despesa_Acao_AnexoI.h"

#include "core/Contexto.h"
#include "planning/relatorios/TQr_Rel_Receita_AnexoI.h"

namespace tavrin {

using namespace report;

namespace {

const Font kCab = sans(7, true);
const Font kLinha = sans(7);
const Font kTotal = sans(7, true);

} // namespace

TQr_Rel_Despesa_Acao_AnexoI::TQr_Rel_Despesa_Acao_AnexoI()
    : LayoutPPA(QStringLiteral("TQr_Rel_Despesa_Acao_AnexoI"),
                QStringLiteral("Anexo I - Demostrativo da Despesa por Ação PPA - Periodo: "), true,
                PageSetup::a4Portrait())
{
    const double w = page.contentWidth();
    columnHeader.height = 6;
    columnHeader.frame(0, 0, w, 6);
    columnHeader.text(1, 1, 15, 4, QStringLiteral("Código"), kCab);
    columnHeader.text(17, 1, 60, 4, QStringLiteral("Descrição"), kCab);
    legendasAnos(columnHeader, 1, kCab);

    Group& g = addGroup([](const Row& r) { return texto(r, "ACAO").left(1); });
    g.header.height = 6;
    g.header.expression(
        0, 1, 80, 4,
        [this] {
            const QString tipo = texto(row(), "ACAO").left(1);
            if (tipo == QLatin1String("1"))
                return QStringLiteral("Projetos");
            if (tipo == QLatin1String("2"))
                return QStringLiteral("Atividades");
            if (tipo == QLatin1String("3"))
                return QStringLiteral("Operações Especiais");
            return QString();
        },
        sans(8, true));
    g.footer.height = 6;
    g.footer.text(17, 1, xValores() - 18, 4, QStringLiteral("Sub Total   R$"), kTotal, Qt::AlignRight);
    colunasValores(
        g.footer, 1, [this] { return grupo_; }, kTotal);
    g.footer.afterPrint = [this](Band&) { grupo_ = {}; };

    detail.height = 4.5;
    detail.expression(
        0, 0.3, 15, 4, [this] { return texto(row(), "CODIGO").left(4); }, kLinha);
    detail.expression(
        17, 0.3, xValores() - 18, 4, [this] { return descricaoOu(row(), "DESCR_ACAO", kDescCodigoNaoCadastrado); },
        kLinha);
    // An action missing from the registry shows no amounts and adds nothing.
    colunasValores(
        detail, 0.3, [this] { return cadastrado(row(), "DESCR_ACAO") ? valoresLinha("VALOR", "PPA") : Valores{}; },
        kLinha);
    detail.beforePrint = [this](Band&) {
        if (!cadastrado(row(), "DESCR_ACAO"))
            return;
        somar(grupo_, valoresLinha("VALOR", "PPA"));
        somar(total_, valoresLinha("VALOR", "PPA"));
    };

    summary.height = 7;
    summary.line(0, 0.5, w, 0.5);
    summary.text(17, 1.5, xValores() - 18, 4, QStringLiteral("Total Geral R$"), kTotal, Qt::AlignRight);
    colunasValores(
        summary, 1.5, [this] { return total_; }, kTotal);
}

} // namespace tavrin
