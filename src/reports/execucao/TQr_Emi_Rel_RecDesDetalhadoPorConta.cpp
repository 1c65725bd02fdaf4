/*
 * Lists the cash movements of one kind for a period and totals them by code, by bank account and
 * overall. sqlConsultaRelacaoConta turns the selection into a statement whose first two sort keys
 * are the columns the constructor groups on, so rows in another order would split the totals. The
 * constructor only lays out bands; the figures come later, from handlers run as the bands print.
 * The detail handler asks sinalRelacaoConta for the sign and adds the signed amount to three
 * running totals, the footers print and clear the two inner ones, and reportStart clears all
 * three.
 */
#include "reports/execucao/TQr_Emi_Rel_RecDesDetalhadoPorConta.h"

#include "report/DbRowSources.h"
#include "report/Report.h"
#include "shell/ListaCodigos.h"

namespace tavrin {

using namespace report;

namespace {

// %1 receives conditions that must each begin with " and ", %2 the second sort column. TBPCONTAS
// is joined twice, for the bank account and for the counterpart, with left joins, so a movement
// whose account is missing from the chart is still listed and totalled. CODIGO comes last to fix
// the order within a day.
const QString kSqlRelacaoDetalhada = QStringLiteral(R"(
select c.CODIGO, c.CODCONTA, c.CHAVE, c.CODRECEITA, c.TPPAGO, c.TPLANCAMENTO, c.TIPO_LAN_REC, c.RETENCAO, c.VALOR,
       c.HISTORICO, c.DATAMOV, b.CODCONTA CONTA_CODCONTA, b.DESCRICAO CONTA_DESCRICAO, k.DESCRICAO CHAVE_DESCRICAO
  from TBCAIXA c
  left join TBPCONTAS b on b.CODIGO = c.CODCONTA
  left join TBPCONTAS k on k.CODIGO = c.CHAVE
 where c.DATAMOV between :inicio and :fim and c.RD = :rd and c.OE = :oe %1
 order by c.CODCONTA, %2, c.DATAMOV, c.CODIGO)");

struct ColRecDesDetalhado {
    static constexpr double codigo = 0, descricao = 24, fonte = 106, tipo = 118, retencao = 138, valor = 156,
                            largura = 34;
};

bool orcamentaria(TipoRelacaoConta t)
{
    return t == TipoRelacaoConta::ReceitaOrcamentaria;
}

} // namespace

ConsultaRelatorio sqlConsultaRelacaoConta(const SelecaoRelacaoConta& s)
{
    const FiltroExecucao& f = s.filtro;
    // The pair rd and oe repeats the digits of the enum value: 11 gives 1 and 1, 12 gives 1 and 2,
    // 22 gives 2 and 2.
    db::Params p{{QStringLiteral("inicio"), f.inicio},
                 {QStringLiteral("fim"), f.fim},
                 {QStringLiteral("rd"), s.tipo == TipoRelacaoConta::DespesaExtra ? 2 : 1},
                 {QStringLiteral("oe"), orcamentaria(s.tipo) ? 1 : 2}};
    QString cond;
    if (orcamentaria(s.tipo)) {
        // Filter 01 is the bank account; the scope goes with it.
        cond +=
            condicaoEscopo(f, ColunasEscopo::deConta(QStringLiteral("c.CODCONTA"), QStringLiteral("c.CODCONTA")), p);
        if (!f.codigoReceita.trimmed().isEmpty()) {
            cond += QStringLiteral(" and c.CODRECEITA = %1").arg(TextoLivre(QStringLiteral("receita")));
            p.push_back({QStringLiteral("receita"), f.codigoReceita.trimmed()});
        }
        if (s.fonte) {
            cond += QStringLiteral(" and c.TPPAGO = %1").arg(TextoLivre(QStringLiteral("fonte")));
            p.push_back({QStringLiteral("fonte"), *s.fonte});
        }
    } else {
        // Filter 01 is the extra-budget account; a code with anything but digits matches none.
        bool numero = false;
        // An empty account fails the conversion as well and becomes -1, so the list finds nothing
        // unless an account has that code, instead of running over every account.
        const int chave = f.conta.trimmed().toInt(&numero);
        cond += QStringLiteral(" and c.CHAVE = :chave");
        p.push_back({QStringLiteral("chave"), numero ? chave : -1});
        // Payments of carried-over commitments also have RD = 2 and OE = 2; only a filled NEMP_RP
        // tells them apart.
        if (s.tipo == TipoRelacaoConta::DespesaExtra)
            cond += QStringLiteral(" and c.NEMP_RP is null"); // carried-over payments are listed apart
        // f.conta is already spent as the counterpart account here, so only the scope and the work
        // group are passed on, not the whole filter.
        cond += condicaoEscopo(f.escopo, f.grupoTrabalho, ColunasEscopo::deConta(QStringLiteral("c.CODCONTA")), p);
    }
    if (f.soEstorno)
        cond += QStringLiteral(" and c.TPLANCAMENTO = 2");
    return {kSqlRelacaoDetalhada.arg(cond,
                                     orcamentaria(s.tipo) ? QStringLiteral("c.CODRECEITA") : QStringLiteral("c.CHAVE")),
            p};
}

std::shared_ptr<MemoryRowSource> consultaRelacaoConta(db::Database& banco, const SelecaoRelacaoConta& s)
{
    const ConsultaRelatorio c = sqlConsultaRelacaoConta(s);
    return queryRows(banco, c.sql, c.params);
}

// The reversal test comes before the deduction test, or a reversed deduction would be subtracted a
// second time. For the budget revenue, TPLANCAMENTO 1 with TIPO_LAN_REC 1 gives +1, 1 with 2 gives
// -1 "Dedução", 2 with 1 gives -1 and 2 with 2 gives +1, both "Estorno". For the extra-budget
// kinds TIPO_LAN_REC plays no part, and whatever is not TPLANCAMENTO 1 counts as a reversal.
SinalRelacao sinalRelacaoConta(TipoRelacaoConta tipo, int tpLancamento, int tipoLanRec)
{
    if (!orcamentaria(tipo))
        return tpLancamento == 1 ? SinalRelacao{1, QStringLiteral("Ordinário")}
                                 : SinalRelacao{-1, QStringLiteral("Estorno")};
    if (tpLancamento == 2)
        // A reversed deduction gives the revenue back.
        return {tipoLanRec == 1 ? -1 : 1, QStringLiteral("Estorno")};
    if (tipoLanRec == 1)
        return {1, QStringLiteral("Ordinário")};
    if (tipoLanRec > 1)
        return {-1, QStringLiteral("Dedução")};
    return {};
}

TQr_Emi_Rel_RecDesDetalhadoPorConta::TQr_Emi_Rel_RecDesDetalhadoPorConta(TipoRelacaoConta tipo, bool historico)
    : FramedReport(HeaderVariant::Subtitle)
{
    documentName = QStringLiteral("TQr_Emi_Rel_RecDesDetalhadoPorConta");
    const bool receita = tipo != TipoRelacaoConta::DespesaExtra;
    const QString codigo = orcamentaria(tipo) ? QStringLiteral("CODRECEITA") : QStringLiteral("CHAVE");
    const Font cab = sans(7, true);
    const Font f = sans(7);

    Band& h = columnHeader;
    h.height = 10;
    h.text(ColRecDesDetalhado::codigo, 1, 22, 4, QStringLiteral("Código"), cab);
    h.text(ColRecDesDetalhado::codigo, 5, 22, 4, receita ? QStringLiteral("da Receita") : QStringLiteral("da Despesa"),
           cab);
    h.text(ColRecDesDetalhado::descricao, 5, 80, 4, QStringLiteral("Descrição"), cab);
    h.text(ColRecDesDetalhado::fonte, 5, 12, 4, QStringLiteral("Fonte"), cab);
    h.text(ColRecDesDetalhado::tipo, 5, 20, 4, QStringLiteral("Tipo"), cab);
    h.text(ColRecDesDetalhado::retencao, 5, 18, 4, QStringLiteral("Retenção"), cab);
    h.text(ColRecDesDetalhado::valor, 5, ColRecDesDetalhado::largura, 4,
           receita ? QStringLiteral("Valor da Receita") : QStringLiteral("Valor da Despesa"), cab, Qt::AlignRight);
    h.line(0, 9.5, page.contentWidth(), 9.5);

    // Builds the total line of either footer. It takes the address of the running total because
    // the amount is read when the footer prints; the inner handler copies both pointers, as the
    // constructor's locals no longer exist by then.
    auto totais = [&](Band& b, const QString& rotulo, Currency* valor) {
        b.height = 6;
        b.line(ColRecDesDetalhado::valor, 0.5, page.contentWidth(), 0.5);
        b.text(ColRecDesDetalhado::descricao, 1, 80, 4, rotulo, cab);
        b.text(ColRecDesDetalhado::retencao, 1, 18, 4, QStringLiteral("R$"), cab, Qt::AlignRight);
        Element* e = &b.text(ColRecDesDetalhado::valor, 1, ColRecDesDetalhado::largura, 4, {}, cab, Qt::AlignRight);
        b.beforePrint = [valor, e](Band&) { e->text = valor->format(report::kMascaraMoeda); };
    };
    Group& g1 = addGroup(QStringLiteral("CODCONTA"));
    g1.startNewPage = true;
    g1.header.name = QStringLiteral("QRGroup1");
    g1.header.height = 6;
    Element* conta = &g1.header.text(0, 1, page.contentWidth(), 4, {}, sans(8, true)).named(QStringLiteral("LB_CONTA"));
    g1.header.beforePrint = [this, conta](Band&) {
        const Row& r = row();
        conta->text = formatValue(r[QStringLiteral("CODCONTA")], QStringLiteral("00000")) + QStringLiteral(" - ") +
                      r.text(QStringLiteral("CONTA_CODCONTA")).trimmed() + QStringLiteral(" - ") +
                      r.text(QStringLiteral("CONTA_DESCRICAO")).trimmed();
    };
    g1.footer.name = QStringLiteral("QRBand3");
    totais(g1.footer, QStringLiteral("Total da Conta"), &conta_);
    // Cleared only after printing, since the footer's beforePrint still needs the sum; without
    // this the next account would start from it.
    g1.footer.afterPrint = [this](Band&) { conta_ = {}; };

    // In the extra-budget lists the query fixes one CHAVE, so every bank account holds a single
    // group of this level and its total equals the account's.
    Group& g2 = addGroup(codigo);
    g2.header.name = QStringLiteral("QRGroup2");
    g2.header.height = 0; // only delimits the code
    g2.footer.name = QStringLiteral("QRBand2");
    totais(g2.footer, receita ? QStringLiteral("Total da Receita") : QStringLiteral("Total da Despesa"), &codigo_);
    g2.footer.afterPrint = [this](Band&) { codigo_ = {}; };

    Band& d = detail;
    d.name = QStringLiteral("DetailBand1");
    d.height = historico ? 9 : 4.5;
    d.field(ColRecDesDetalhado::codigo, 0, 22, 4, codigo, {}, f);
    // A counterpart missing from the chart prints no description.
    d.field(ColRecDesDetalhado::descricao, 0, 80, 4, QStringLiteral("CHAVE_DESCRICAO"), {}, f)
        .named(QStringLiteral("LB_DESCRICAO"));
    d.field(ColRecDesDetalhado::fonte, 0, 12, 4, QStringLiteral("TPPAGO"), {}, f);
    Element* tipoEl = &d.text(ColRecDesDetalhado::tipo, 0, 20, 4, {}, f).named(QStringLiteral("LB_TIPO"));
    Element* ret = &d.text(ColRecDesDetalhado::retencao, 0, 18, 4, {}, f).named(QStringLiteral("LB_RET"));
    d.field(ColRecDesDetalhado::valor, 0, ColRecDesDetalhado::largura, 4, QStringLiteral("VALOR"),
            report::kMascaraMoeda, f, Qt::AlignRight);
    if (historico) {
        d.text(ColRecDesDetalhado::codigo, 4.5, 22, 4, QStringLiteral("Histórico:"), cab);
        d.field(ColRecDesDetalhado::descricao, 4.5, page.contentWidth() - ColRecDesDetalhado::descricao, 4,
                QStringLiteral("HISTORICO"), {}, f);
    }
    // The handler both prints and adds up, so the totals hold only while it runs once per row and
    // before the footers. Ordinary revenue of 100.00, a deduction of 10.00 and the reversal of
    // that deduction print as 100.00, 10.00 and 10.00 and total 100.00.
    d.beforePrint = [this, tipo, tipoEl, ret](Band&) {
        const Row& r = row();
        const SinalRelacao s = sinalRelacaoConta(tipo, int(r.integer(QStringLiteral("TPLANCAMENTO"))),
                                                 int(r.integer(QStringLiteral("TIPO_LAN_REC"))));
        tipoEl->text = s.tipo;
        ret->text = r.text(QStringLiteral("RETENCAO")).trimmed() == QLatin1String("S") ? QStringLiteral("Sim")
                                                                                       : QStringLiteral("Não");
        const Currency v = r.currency(QStringLiteral("VALOR"));
        const Currency assinado = s.sinal > 0 ? v : s.sinal < 0 ? -v : Currency();
        codigo_ += assinado;
        conta_ += assinado;
        geral_ += assinado;
    };

    summary.name = QStringLiteral("SummaryBand1");
    summary.height = 7;
    summary.line(ColRecDesDetalhado::valor, 0.5, page.contentWidth(), 0.5);
    summary.text(ColRecDesDetalhado::descricao, 1, 80, 4, QStringLiteral("Total"), cab);
    summary.text(ColRecDesDetalhado::retencao, 1, 18, 4, QStringLiteral("R$"), cab, Qt::AlignRight);
    Element* total =
        &summary.text(ColRecDesDetalhado::valor, 1, ColRecDesDetalhado::largura, 4, {}, cab, Qt::AlignRight)
             .named(QStringLiteral("lbTotalGeral"));
    summary.beforePrint = [this, total](Band&) { total->text = geral_.format(report::kMascaraMoeda); };
    frame.addSignatureBlock(summary, 8);
}

// Clearing at the start and not at the end lets totalGeral be read after the run. geral_ is
// cleared nowhere else, so a second run would otherwise add to the first.
void TQr_Emi_Rel_RecDesDetalhadoPorConta::reportStart()
{
    codigo_ = conta_ = geral_ = {};
}

} // namespace tavrin
