/*
 * Selects treasury movements for one of three conferences and lays them out by day, with the
 * totals gathered while the rows print. The selection becomes one SQL text with its parameters,
 * which is read either whole into memory or through a cursor. The detail callback decides each
 * row's column and adds its value to the day's and the report's sums; the footer and summary
 * callbacks then turn those sums into text. The totals therefore depend on the rows arriving
 * ordered by day and on the bands printing in sequence.
 */
#include "reports/execucao/TQrEmiRelConferenciaConta.h"

#include "report/DbRowSources.h"
#include "report/Report.h"
#include "treasury/ClassificacaoMovimento.h"
#include "treasury/conciliacao/TQrEmi_ExtratoConta.h"

namespace tavrin {

using namespace report;

namespace {

// The creditor's name comes from a "first 1" sub-select, so a CPFCNPJ registered twice does not
// duplicate the movement and inflate the totals. The left join keeps movements whose CHAVE has no
// account row. DATAMOV must stay first in the order because the layout groups on it; %2 is either
// empty or a column list ending in a comma.
const QString kSqlConferencia = QStringLiteral(R"(
select c.CODIGO, c.DATAMOV, c.RD, c.OE, c.DC, c.TPLANCAMENTO, c.TIPO_LAN_REC, c.RETENCAO, c.CODCONTA, c.CHAVE,
       c.NEMP, c.NEMP_RP, c.CHEQUE, c.DOC_DEBAUT, c.VALOR,
       (select first 1 f.NOME from TBFORNEC f where f.CPFCNPJ = c.FORNECEDOR) NOME,
       k.RETENCAO CHAVE_RETENCAO
  from TBCAIXA c
  left join TBPCONTAS k on k.CODIGO = c.CHAVE
 where c.DATAMOV between :inicio and :fim %1
 order by c.DATAMOV, %2c.CODIGO)");

// All are left edges except largura, the width shared by the two amount columns: debito runs from
// 126 to 150, where credito starts, and credito ends at 174, just before conta.
struct ColConferenciaConta {
    static constexpr double controle = 0, credor = 14, extra = 74, r = 86, rd = 92, oe = 100, cheque = 108,
                            debito = 126, credito = 150, largura = 24, conta = 176;
};

// Indexed by the kind of withholding minus one, the same order as Tipos. The accented name is why
// the labels go through fromUtf8.
const char* const kNomesTipo[] = {"ISS", "IRRF", "INSS", "Prev.Própria", "OUTRAS"};

} // namespace

// Accepts exactly one character from 1 to 5 after trimming: " 3 " gives 3, while "12", "0", "N"
// and an empty text give 0. Callers must test for 0 before using the result minus one as an index.
int tipoRetencaoConta(const QString& retencao)
{
    const QString t = retencao.trimmed();
    if (t.size() != 1 || t[0] < QLatin1Char('1') || t[0] > QLatin1Char('5'))
        return 0;
    return t[0].digitValue();
}

// Each case writes its own condition and pushes the parameters that condition names, so text and
// parameters have to change together. The period is common to all three cases and is inclusive at
// both ends.
ConsultaRelatorio sqlConsultaConferencia(const SelecaoConferencia& s)
{
    using T = SelecaoConferencia::Tipo;
    const FiltroExecucao& f = s.filtro;
    db::Params p{{QStringLiteral("inicio"), f.inicio}, {QStringLiteral("fim"), f.fim}};
    QString cond, ordem;
    switch (s.tipo) {
    case T::Retencao:
        // Takes the movements flagged as withholding and also the reversals (TPLANCAMENTO 2) that
        // carry a commitment number in NEMP or NEMP_RP, even when their RETENCAO flag is not set.
        cond = QStringLiteral(" and c.RD = 1 and c.OE = 1 and (c.RETENCAO = 'S' or (c.TPLANCAMENTO = 2 and "
                              "(c.NEMP is not null or c.NEMP_RP is not null)))");
        cond += condicaoEscopo(f,
                               ColunasEscopo::deConta(QStringLiteral("c.CODCONTA"), QStringLiteral("c.CODCONTA"),
                                                      QStringLiteral("c.CHAVE")),
                               p);
        // Within a day this conference follows the cheque or document; the other two leave ordem
        // empty and follow CODIGO alone.
        ordem = QStringLiteral("c.CHEQUE, c.DOC_DEBAUT, ");
        break;
    case T::Receita:
        cond = QStringLiteral(" and c.RD = 1 and c.OE = 2");
        cond += condicaoEscopo(f,
                               ColunasEscopo::deConta(QStringLiteral("c.CODCONTA"), QStringLiteral("c.CODCONTA"),
                                                      QStringLiteral("c.CHAVE")),
                               p);
        break;
    case T::Lancamentos: {
        // The account as bank account or as counterpart, each side within the scope.
        bool numero = false;
        // toInt returns 0 for an empty or non-numeric text, so the flag is checked and -1 is bound
        // instead of searching for account 0.
        const int conta = f.conta.trimmed().toInt(&numero);
        p.push_back({QStringLiteral("conta"), numero ? conta : -1});
        // The scope condition is built once with a placeholder for the column, so its parameters
        // are pushed once, and the text is then copied for each side. An account on the CODCONTA
        // side is thus tested against the scope by CODCONTA, and one on the CHAVE side by CHAVE.
        const QString escopo =
            condicaoEscopo(f.escopo, f.grupoTrabalho, ColunasEscopo::deConta(QStringLiteral("%COLUNA%")), p);
        cond = QStringLiteral(" and c.RD not in (0, 4) and ((c.CODCONTA = :conta%1) or (c.CHAVE = :conta%2))")
                   .arg(QString(escopo).replace(QStringLiteral("%COLUNA%"), QStringLiteral("c.CODCONTA")),
                        QString(escopo).replace(QStringLiteral("%COLUNA%"), QStringLiteral("c.CHAVE")));
        break;
    }
    }
    return {kSqlConferencia.arg(cond, ordem), p};
}

std::shared_ptr<MemoryRowSource> consultaConferencia(db::Database& banco, const SelecaoConferencia& s)
{
    const ConsultaRelatorio c = sqlConsultaConferencia(s);
    return queryRows(banco, c.sql, c.params);
}

// Uses the same SQL and parameters as consultaConferencia, so both give the same rows in the same
// order; only the way of reading differs.
std::shared_ptr<const RowSource> cursorConferencia(db::Database& banco, const SelecaoConferencia& s)
{
    const ConsultaRelatorio c = sqlConsultaConferencia(s);
    return std::make_shared<CursorRowSource>(banco, c.sql, c.params);
}

TQrEmiRelConferenciaConta::TQrEmiRelConferenciaConta() : FramedReport(HeaderVariant::TitleOnly)
{
    documentName = QStringLiteral("TQrEmiRelConferenciaConta");
    const Font cab = sans(6.5, true);
    const Font f = sans(6.5);

    Band& h = columnHeader;
    h.height = 10;
    h.text(ColConferenciaConta::controle, 5, 14, 4, QStringLiteral("Controle"), cab);
    h.text(ColConferenciaConta::credor, 5, 60, 4, QStringLiteral("Credor/Origem da Receita"), cab);
    h.text(ColConferenciaConta::extra, 5, 12, 4, QStringLiteral("Extra"), cab);
    h.text(ColConferenciaConta::r, 5, 6, 4, QStringLiteral("R"), cab);
    h.text(ColConferenciaConta::rd, 1, 8, 4, QStringLiteral("R=1"), cab);
    h.text(ColConferenciaConta::rd, 5, 8, 4, QStringLiteral("D=2"), cab);
    h.text(ColConferenciaConta::oe, 1, 8, 4, QStringLiteral("O=1"), cab);
    h.text(ColConferenciaConta::oe, 5, 8, 4, QStringLiteral("E=2"), cab);
    h.text(ColConferenciaConta::cheque, 1, 18, 4, QStringLiteral("Cheque"), cab);
    h.text(ColConferenciaConta::cheque, 5, 18, 4, QStringLiteral("/ Doc"), cab);
    h.text(ColConferenciaConta::debito, 5, ColConferenciaConta::largura, 4, QStringLiteral("Débito"), cab,
           Qt::AlignRight);
    h.text(ColConferenciaConta::credito, 5, ColConferenciaConta::largura, 4, QStringLiteral("Crédito"), cab,
           Qt::AlignRight);
    h.text(ColConferenciaConta::conta, 5, 14, 4, QStringLiteral("Conta"), cab);
    h.line(0, 9.5, page.contentWidth(), 9.5);

    // The withholding line of a footer: the five kinds and their amounts.
    auto linhaTipos = [&](Band& b, double y, const QString& rotulo) {
        b.text(ColConferenciaConta::credor, y, 40, 4, rotulo, cab);
        // Receives the amount elements, created empty here and filled by the callbacks at print
        // time. The callbacks keep these pointers, so the bands must not move or drop their
        // elements afterwards.
        std::array<Element*, 5> el{};
        for (int k = 0; k < 5; ++k) {
            // Each kind takes 27 units: the second label starts at 83, and its amount spans 90 to
            // 110, where the third label begins.
            const double x = 56 + k * 27;
            b.text(x, y, 12, 4, QString::fromUtf8(kNomesTipo[k]), cab);
            el[k] = &b.text(x + 7, y, 20, 4, {}, f, Qt::AlignRight);
        }
        return el;
    };

    Group& g = addGroup(QStringLiteral("DATAMOV"));
    g.header.name = QStringLiteral("QRGroup1");
    g.header.height = 5;
    g.header.text(0, 0.5, 40, 4, QStringLiteral("Data da Movimentação :"), cab);
    g.header.field(36, 0.5, 30, 4, QStringLiteral("DATAMOV"), {}, cab);
    // Clears only the day's sums; the report's sums keep growing across the groups.
    g.header.beforePrint = [this](Band&) {
        diaDebito_ = diaCredito_ = {};
        diaTipo_ = {};
    };
    Band& rodape = g.footer;
    rodape.name = QStringLiteral("QRBand1");
    rodape.height = 11;
    rodape.line(ColConferenciaConta::debito, 0.5, ColConferenciaConta::credito + ColConferenciaConta::largura, 0.5);
    rodape.text(ColConferenciaConta::cheque - 8, 1, 26, 4, QStringLiteral("Sub-Total  R$"), cab);
    Element* dDeb =
        &rodape.text(ColConferenciaConta::debito, 1, ColConferenciaConta::largura, 4, {}, cab, Qt::AlignRight)
             .named(QStringLiteral("lbVLTDebito"));
    Element* dCred =
        &rodape.text(ColConferenciaConta::credito, 1, ColConferenciaConta::largura, 4, {}, cab, Qt::AlignRight)
             .named(QStringLiteral("lbVLTCredito"));
    const auto dTipos = linhaTipos(rodape, 6, QStringLiteral("Sub-Total das Retenções :"));
    // Runs after the day's rows have added their values, so the text has to be set here and not
    // when the band is built. The element pointers are captured by value because the locals end
    // with the constructor.
    rodape.beforePrint = [this, dDeb, dCred, dTipos](Band&) {
        dDeb->text = diaDebito_.format(report::kMascaraMoeda);
        dCred->text = diaCredito_.format(report::kMascaraMoeda);
        for (int k = 0; k < 5; ++k)
            dTipos[k]->text = diaTipo_[k].format(report::kMascaraMoeda);
    };

    Band& d = detail;
    d.name = QStringLiteral("DetailBand1");
    d.height = 4.5;
    d.field(ColConferenciaConta::controle, 0, 14, 4, QStringLiteral("CODIGO"), QStringLiteral("000000"), f);
    // A creditor missing from the registry prints no name.
    d.field(ColConferenciaConta::credor, 0, 60, 4, QStringLiteral("NOME"), {}, f);
    d.field(ColConferenciaConta::extra, 0, 12, 4, QStringLiteral("CHAVE"), QStringLiteral("00000"), f);
    d.field(ColConferenciaConta::r, 0, 6, 4, QStringLiteral("RETENCAO"), {}, f);
    d.field(ColConferenciaConta::rd, 0, 8, 4, QStringLiteral("RD"), {}, f);
    d.field(ColConferenciaConta::oe, 0, 8, 4, QStringLiteral("OE"), {}, f);
    Element* cheque = &d.text(ColConferenciaConta::cheque, 0, 18, 4, {}, f).named(QStringLiteral("lbCheque"));
    Element* deb = &d.text(ColConferenciaConta::debito, 0, ColConferenciaConta::largura, 4, {}, f, Qt::AlignRight)
                        .named(QStringLiteral("lbVLDebitoD"));
    Element* cred = &d.text(ColConferenciaConta::credito, 0, ColConferenciaConta::largura, 4, {}, f, Qt::AlignRight)
                         .named(QStringLiteral("lbVLCreditoD"));
    Element* conta = &d.text(ColConferenciaConta::conta, 0, 14, 4, {}, f).named(QStringLiteral("lbConta"));
    // Besides filling the texts, this callback accumulates the totals, so it must run exactly once
    // for each row: a repeated call would count the movement twice.
    d.beforePrint = [this, cheque, deb, cred, conta](Band&) {
        const Row& r = row();
        const MovimentoCaixa m = movimentoDaLinha(r);
        const QString ch = r.text(QStringLiteral("CHEQUE")).trimmed();
        // The cheque number has priority, and the automatic debit document is shown only when the
        // cheque is blank.
        cheque->text = ch.isEmpty() ? r.text(QStringLiteral("DOC_DEBAUT")).trimmed() : ch;
        conta->text = formatValue(r[QStringLiteral("CODCONTA")], QStringLiteral("00000"));
        // The elements are reused from row to row, so without clearing both, the previous
        // movement's amount would remain in the column this one leaves empty.
        deb->text.clear();
        cred->text.clear();
        if (m.rd == 3) {
            // A transfer leaves one bank account and enters the other: both sides.
            deb->text = cred->text = m.valor.format(report::kMascaraMoeda);
            diaDebito_ += m.valor;
            geralDebito_ += m.valor;
            diaCredito_ += m.valor;
            geralCredito_ += m.valor;
            conta->text += QLatin1Char('/') + formatValue(r[QStringLiteral("CHAVE")], QStringLiteral("00000"));
            // Leaves before the classification and the withholding split, so a transfer adds
            // equally to both columns and never to the five kinds.
            return;
        }
        // The sign of the bank ledgers: a deduction entered lowers the money in, its reversal raises it.
        const LancamentoRazao l = classificarMovimento(m, m.codConta, VisaoRazao::Liquido);
        // The classified value is printed and summed, not m.valor, so that the column totals match
        // the amounts shown. The classification is made for CODCONTA even when the row was
        // selected because the chosen account is its CHAVE.
        const QString texto = l.valor.format(report::kMascaraMoeda);
        if (l.debito) {
            deb->text = texto;
            diaDebito_ += l.valor;
            geralDebito_ += l.valor;
        } else {
            cred->text = texto;
            diaCredito_ += l.valor;
            geralCredito_ += l.valor;
        }
        // The test is repeated here because the Receita and Lancamentos queries do not filter on
        // withholding, so their rows may or may not be one.
        const bool retencao = r.text(QStringLiteral("RETENCAO")).trimmed() == QLatin1String("S") ||
                              (m.rd == 1 && m.tpLancamento == 2 &&
                               (!r.isNull(QStringLiteral("NEMP")) || !r.isNull(QStringLiteral("NEMP_RP"))));
        const int tipo = tipoRetencaoConta(r.text(QStringLiteral("CHAVE_RETENCAO")));
        // A withholding whose counterpart has no kind from 1 to 5 still counts in Débito or
        // Crédito but in none of the kinds, so the five amounts need not add up to a column total.
        if (retencao && tipo > 0) {
            // The sign follows TPLANCAMENTO, not the printed column: with kind 3, an entry of
            // 100.00 and a reversal of 30.00 leave 70.00 at index 2.
            const Currency v = m.tpLancamento == 1 ? m.valor : -m.valor;
            diaTipo_[tipo - 1] += v;
            geralTipo_[tipo - 1] += v;
        }
    };

    summary.name = QStringLiteral("SummaryBand1");
    summary.height = 12;
    const auto gTipos = linhaTipos(summary, 1, QStringLiteral("Total das Retenções :"));
    summary.line(ColConferenciaConta::debito, 5.5, ColConferenciaConta::credito + ColConferenciaConta::largura, 5.5);
    summary.text(ColConferenciaConta::cheque - 8, 6.5, 26, 4, QStringLiteral("Total  R$"), cab);
    Element* gDeb =
        &summary.text(ColConferenciaConta::debito, 6.5, ColConferenciaConta::largura, 4, {}, cab, Qt::AlignRight)
             .named(QStringLiteral("lbVLTGDebito"));
    Element* gCred =
        &summary.text(ColConferenciaConta::credito, 6.5, ColConferenciaConta::largura, 4, {}, cab, Qt::AlignRight)
             .named(QStringLiteral("lbVLTGCredito"));
    // The report's sums are complete only once the last row has printed, which is why they become
    // text here.
    summary.beforePrint = [this, gDeb, gCred, gTipos](Band&) {
        gDeb->text = geralDebito_.format(report::kMascaraMoeda);
        gCred->text = geralCredito_.format(report::kMascaraMoeda);
        for (int k = 0; k < 5; ++k)
            gTipos[k]->text = geralTipo_[k].format(report::kMascaraMoeda);
    };
    frame.addSignatureBlock(summary, 13);
}

// Clears the report's sums as well as the day's, so that running the same object again does not
// add to the previous run's totals. The accessors keep the last run's values until then.
void TQrEmiRelConferenciaConta::reportStart()
{
    diaDebito_ = diaCredito_ = geralDebito_ = geralCredito_ = {};
    diaTipo_ = geralTipo_ = {};
}

} // namespace tavrin
