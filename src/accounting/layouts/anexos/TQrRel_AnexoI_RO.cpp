/*
 * Prints collected revenue by code under up to six headings, one per code prefix, then gross and
 * net totals. The constructor lays out the bands with callbacks; setDados supplies the rows plus
 * maps of descriptions and level amounts, and must come before printing. Headings take their
 * amounts ready from the niveis map, while the totals are built up by the detail band as rows
 * print, the net ones in the shared totais_. Deductions are shown with their sign reversed. A
 * blank code turns linhas_ off and collapses the detail and the summary.
 */
#include "accounting/layouts/anexos/TQrRel_AnexoI_RO.h"

#include "planning/RelatoriosPlanejamento.h"

namespace tavrin {

using namespace report;

namespace {
constexpr double kAltura = 4.2;
}

TQrRel_AnexoI_RO::TQrRel_AnexoI_RO(TotaisAnexosBalancete& totais)
    : FramedReport(HeaderVariant::Subtitle), totais_(totais)
{
    documentName = QStringLiteral("TQrRel_AnexoI_RO");
    montarCabecalhoColunas();
    montarNiveis();
    montarDetalhe();
    montarResumo();
}

void TQrRel_AnexoI_RO::setDados(ArrecadacaoAnexoI dados)
{
    // Moved first, then read from the member: after the move the parameter can no longer be relied
    // on for the rows.
    dados_ = std::move(dados);
    setRows(dados_.linhas);
}

void TQrRel_AnexoI_RO::reportStart()
{
    brutoMes_ = deducaoMes_ = brutoAteMes_ = deducaoAteMes_ = {};
    // Cleared along with the page's own sums so that laying the report out again does not double
    // them; the other fields of totais_ belong to other pages.
    totais_.ReceitaOrcamentariaMes = totais_.ReceitaOrcamentariaAteMes = {};
    linhas_ = true;
}

// Suppresses headings that would repeat a line. Levels 0 and 1 print whenever their group breaks;
// level 2 needs a code different from the one above; levels 3 to 5 must also differ from the row's
// own code, which the detail line shows. The comparison is exact, so codigo must come in trimmed.
bool TQrRel_AnexoI_RO::nivelImprime(int nivel, const QString& codigo)
{
    if (nivel <= 1)
        return true;
    const QString k = codigoNivelReceita(codigo, kNiveisReceita[size_t(nivel)]);
    const QString acima = codigoNivelReceita(codigo, kNiveisReceita[size_t(nivel - 1)]);
    // Level 3 is compared with level 2 only: a code that is itself a level-3
    // code prints both as heading and as detail.
    if (nivel == 2)
        return k != acima;
    return k != acima && k != codigo;
}

// Adds the four amount columns to a band. v is copied into the callbacks and called at print time,
// once per column, so it must be free of side effects.
void TQrRel_AnexoI_RO::valores(Band& b, const std::function<ValoresArrecadacao()>& v, bool negrito)
{
    const Font f = sans(7, negrito);
    const std::function<Currency(const ValoresArrecadacao&)> colunas[4] = {
        [](const ValoresArrecadacao& x) { return x.mes; }, [](const ValoresArrecadacao& x) { return -x.deducaoMes; },
        [](const ValoresArrecadacao& x) { return x.ateMes; },
        [](const ValoresArrecadacao& x) { return -x.deducaoAteMes; }};
    for (int i = 0; i < 4; ++i)
        b.expression(
            Col::valores + i * Col::largura, 0.2, Col::largura, 3.8,
            [v, c = colunas[i]] { return c(v()).format(u"#,##0.00"); }, f, Qt::AlignRight);
}

void TQrRel_AnexoI_RO::montarCabecalhoColunas()
{
    columnHeader.name = QStringLiteral("ColumnHeaderBand1");
    columnHeader.height = 10;
    const Font f = sans(7, true);
    columnHeader.frame(0, 0, Col::fim, 10);
    columnHeader.text(1, 0.5, Col::valores - 2, 4, QStringLiteral("Receita Orçamentária"), f, Qt::AlignHCenter);
    columnHeader.text(Col::codigo + 1, 5.5, 23, 4, QStringLiteral("Código"), f);
    columnHeader.text(Col::descricao, 5.5, 70, 4, QStringLiteral("Descrição"), f);
    columnHeader.text(Col::valores, 0.5, 2 * Col::largura, 4, QStringLiteral("Valor no mês R$"), f, Qt::AlignHCenter);
    columnHeader.text(Col::valores + 2 * Col::largura, 0.5, 2 * Col::largura, 4, QStringLiteral("Valor até o mês R$"),
                      f, Qt::AlignHCenter);
    for (int i = 0; i < 4; ++i)
        columnHeader.text(Col::valores + i * Col::largura, 5.5, Col::largura, 4,
                          i % 2 ? QStringLiteral("Dedução") : QStringLiteral("Receita"), f, Qt::AlignRight);
}

void TQrRel_AnexoI_RO::montarNiveis()
{
    for (int nivel = 0; nivel < 6; ++nivel) {
        const int tamanho = kNiveisReceita[size_t(nivel)];
        // A longer prefix contains the shorter ones, so a change at one level breaks the deeper
        // ones too: going from 11120000 to 11210000 keeps prefixes 1 and 11 and breaks the groups
        // from three characters on.
        Group& g =
            addGroup([tamanho](const Row& r) { return r[QStringLiteral("CODRECEITA")].asString().left(tamanho); });
        g.header.name = QStringLiteral("QRGroup%1").arg(nivel + 1);
        g.footer.enabled = false; // no level subtotal after a group
        // One holder per level, shared by callbacks that outlive this loop: beforePrint stores the
        // level code and the expressions read it.
        auto codigo = std::make_shared<QString>();
        g.header.expression(
            Col::codigo, 0.2, Col::descricao - 1, 3.8, [codigo] { return mascaraReceita(*codigo); }, sans(7, true));
        g.header.expression(
            Col::descricao, 0.2, Col::valores - Col::descricao - 1, 3.8,
            [this, codigo] {
                const auto d = dados_.descricoes.find(*codigo);
                return d == dados_.descricoes.end() ? kDescReceitaNaoCadastrada : d->second.trimmed();
            },
            sans(7, true));
        valores(
            g.header,
            [this, codigo, tamanho] {
                // The niveis map is searched by the bare prefix, unlike descricoes, which is
                // searched by the level code; a prefix not found prints default amounts.
                const auto v = dados_.niveis.find(codigo->left(tamanho));
                return v == dados_.niveis.end() ? ValoresArrecadacao{} : v->second;
            },
            true);
        g.header.beforePrint = [this, nivel, tamanho, codigo](Band& b) {
            const QString c = row()[QStringLiteral("CODRECEITA")].asString().trimmed();
            *codigo = codigoNivelReceita(c, tamanho);
            b.height = nivelImprime(nivel, c) ? kAltura : 0;
        };
    }
}

void TQrRel_AnexoI_RO::montarDetalhe()
{
    detail.name = QStringLiteral("QRBand1");
    detail.expression(
        Col::codigo, 0.2, Col::descricao - 1, 3.8,
        [this] { return mascaraReceita(row()[QStringLiteral("CODRECEITA")].asString()); }, sans(7));
    detail.expression(
        Col::descricao, 0.2, Col::valores - Col::descricao - 1, 3.8,
        [this] {
            // An unknown code leaves the description blank here, where a heading prints
            // kDescReceitaNaoCadastrada.
            const auto d = dados_.descricoes.find(row()[QStringLiteral("CODRECEITA")].asString().trimmed());
            return d == dados_.descricoes.end() ? QString() : d->second.trimmed();
        },
        sans(7));
    const auto linha = [this] {
        return ValoresArrecadacao{
            row().currency(QStringLiteral("VL_MES")), row().currency(QStringLiteral("VL_DEDUCAO_MES")),
            row().currency(QStringLiteral("VL_ATEMES")), row().currency(QStringLiteral("VL_DEDUCAO_ATEMES"))};
    };
    valores(detail, linha, false);
    detail.beforePrint = [this, linha](Band& b) {
        if (row()[QStringLiteral("CODRECEITA")].asString().trimmed().isEmpty())
            linhas_ = false;
        b.height = linhas_ ? kAltura : 0;
        if (!linhas_)
            return;
        const ValoresArrecadacao v = linha();
        totais_.ReceitaOrcamentariaMes += v.mes - v.deducaoMes;
        totais_.ReceitaOrcamentariaAteMes += v.ateMes - v.deducaoAteMes;
        brutoMes_ += v.mes;
        // Subtracted so that the sum already has the sign the summary prints. A row with 1000 and
        // a deduction of 150 moves brutoMes_ by 1000, deducaoMes_ by -150 and the net total by
        // 850.
        deducaoMes_ -= v.deducaoMes;
        brutoAteMes_ += v.ateMes;
        deducaoAteMes_ -= v.deducaoAteMes;
    };
}

void TQrRel_AnexoI_RO::montarResumo()
{
    summary.name = QStringLiteral("SummaryBand1");
    const Font f = sans(7, true);
    summary.line(0, 0.5, Col::fim, 0.5);
    summary.text(0, 1.5, Col::valores - 1, 4, QStringLiteral("Total Bruto da Receita Orçamentária R$"), f,
                 Qt::AlignRight);
    summary.text(0, 6, Col::valores - 1, 4, QStringLiteral("Total Liquido da Receita Orçamentária R$"), f,
                 Qt::AlignRight);
    // Pointers, because the sums are not yet known while the layout is being built; the callbacks
    // must read the members when the summary prints.
    const Currency* brutos[4] = {&brutoMes_, &deducaoMes_, &brutoAteMes_, &deducaoAteMes_};
    for (int i = 0; i < 4; ++i)
        summary.expression(
            Col::valores + i * Col::largura, 1.5, Col::largura, 4, [c = brutos[i]] { return c->format(u"#,##0.00"); },
            f, Qt::AlignRight);
    summary.expression(
        Col::valores, 6, 2 * Col::largura, 4, [this] { return totais_.ReceitaOrcamentariaMes.format(u"#,##0.00"); }, f,
        Qt::AlignRight);
    summary.expression(
        Col::valores + 2 * Col::largura, 6, 2 * Col::largura, 4,
        [this] { return totais_.ReceitaOrcamentariaAteMes.format(u"#,##0.00"); }, f, Qt::AlignRight);
    summary.beforePrint = [this](Band& b) { b.height = linhas_ ? 11 : 0; };
}

} // namespace tavrin
