#include "reports/execucao/TQrEmi_Diario_Financeiro.h"

#include "report/DbRowSources.h"
#include "report/Report.h"

namespace tavrin {

using namespace report;

namespace {

// A commitment payment (budget, or of a carried-over commitment) at its gross amount.
const QString kValorDiario = QStringLiteral(
    "case when c.RD = 2 and (c.OE = 1 or (c.OE = 2 and c.NEMP_RP is not null)) then c.VL_EMP else c.VALOR end");

const QString kSqlDiario = QStringLiteral(R"(
select c.CODIGO, c.DATAMOV, c.RD, c.OE, c.CODCONTA, c.CHAVE, c.CHEQUE, c.DOC_DEBAUT, c.DOC, c.HISTORICO,
       %1 as VALOR_DIARIO,
       (select first 1 f.NOME from TBFORNEC f where f.CPFCNPJ = c.FORNECEDOR) as NOME_CREDOR,
       (select first 1 trim(p.CONTABIL_PCASP) || ' ' || lpad(cast(p.CODIGO as varchar(10)), 5, '0') from TBPCONTAS p
         where p.CODIGO = c.CODCONTA) as CONTA_DEBITO,
       (select first 1 trim(p.CONTABIL_PCASP) || ' ' || lpad(cast(p.CODIGO as varchar(10)), 5, '0') from TBPCONTAS p
         where p.CODIGO = c.CHAVE) as CONTA_CREDITO
  from TBCAIXA c
 where c.DATAMOV between :inicio and :fim %2
 order by c.DATAMOV, c.RD, c.OE, c.CODIGO)");

const QString kSqlTotal =
    QStringLiteral("select coalesce(sum(%1), 0) from TBCAIXA c where c.DATAMOV between :inicio and :fim %2");

QString escopo(const SelecaoDiario& s, db::Params& p)
{
    return condicaoEscopo(s.escopo, s.grupoTrabalho, ColunasEscopo::deConta(QStringLiteral("c.CODCONTA")), p);
}

} // namespace

ConsultaRelatorio sqlConsultaDiario(const SelecaoDiario& s)
{
    db::Params p{{QStringLiteral("inicio"), s.inicio}, {QStringLiteral("fim"), s.fim}};
    const QString cond = escopo(s, p);
    return {kSqlDiario.arg(kValorDiario, cond), p};
}

std::shared_ptr<const RowSource> consultaDiario(db::Database& banco, const SelecaoDiario& s)
{
    const ConsultaRelatorio c = sqlConsultaDiario(s);
    return std::make_shared<CursorRowSource>(banco, c.sql, c.params);
}

Currency totalDiario(db::Database& banco, const SelecaoDiario& s)
{
    db::Params p{{QStringLiteral("inicio"), s.inicio}, {QStringLiteral("fim"), s.fim}};
    const QString cond = escopo(s, p);
    return banco.value(kSqlTotal.arg(kValorDiario, cond), p).asCurrency();
}

TQrEmi_Diario_Financeiro::TQrEmi_Diario_Financeiro() : FramedReport(HeaderVariant::Subtitle)
{
    documentName = QStringLiteral("TQrEmi_Diario_Financeiro");
    montarCabecalhoColunas();
    montarDia();
    montarDetalhe();
    montarResumo();
}

void TQrEmi_Diario_Financeiro::reportStart()
{
    dia_ = acumulado_ = {};
}

void TQrEmi_Diario_Financeiro::montarCabecalhoColunas()
{
    Band& h = columnHeader;
    h.name = QStringLiteral("ColumnHeaderBand1");
    h.height = 10;
    const Font f = sans(7, true);
    h.line(0, 0.2, Col::fim, 0.2);
    h.text(Col::controle, 3, 14, 4, QStringLiteral("Controle"), f);
    h.text(Col::descricao, 3, 80, 4, QStringLiteral("Descrição do Lançamento"), f);
    h.text(Col::banco, 1, 24, 4, QStringLiteral("Ident. Bancária /"), f);
    h.text(Col::banco, 5, 24, 4, QStringLiteral("Ident. Documento"), f);
    h.text(Col::valor, 3, 22, 4, QStringLiteral("Valor R$"), f, Qt::AlignRight);
    h.text(Col::debito, 1, Col::fim - Col::debito, 4, QStringLiteral("Conta do Lançamento Contábil"), f,
           Qt::AlignHCenter);
    h.text(Col::debito, 5, 22, 4, QStringLiteral("a débito"), f);
    h.text(Col::credito, 5, 22, 4, QStringLiteral("a crédito"), f);
    h.line(0, 9.7, Col::fim, 9.7);
}

void TQrEmi_Diario_Financeiro::montarDia()
{
    Group& g = addGroup([](const Row& r) { return r.date(QStringLiteral("DATAMOV")).toString(Qt::ISODate); });
    g.header.name = QStringLiteral("QRGroup1");
    g.header.height = 6;
    const Font n = sans(8, true);
    g.header.text(0, 0.5, 30, 4, QStringLiteral("Movimentação em:"), n);
    g.header.field(30, 0.5, 30, 4, QStringLiteral("DATAMOV"), QStringLiteral("dd/MM/yyyy"), n);
    g.header.line(0, 5.5, Col::fim, 5.5);
    g.header.beforePrint = [this](Band&) { dia_ = {}; };

    Band& f = g.footer;
    f.name = QStringLiteral("QRBand1");
    f.height = 11;
    f.line(0, 0.3, Col::fim, 0.3);
    Element* rotuloDia = &f.text(0, 1, Col::valor - 2, 4, {}, n, Qt::AlignRight);
    Element* totalDia = &f.text(Col::valor, 1, 22, 4, {}, n, Qt::AlignRight);
    Element* rotuloAte = &f.text(0, 5.5, Col::valor - 2, 4, {}, n, Qt::AlignRight);
    Element* totalAte = &f.text(Col::valor, 5.5, 22, 4, {}, n, Qt::AlignRight);
    f.line(0, 10.5, Col::fim, 10.5);
    f.beforePrint = [this, rotuloDia, totalDia, rotuloAte, totalAte](Band&) {
        const QString data = row().date(QStringLiteral("DATAMOV")).toString(QStringLiteral("dd/MM/yyyy"));
        acumulado_ += dia_;
        rotuloDia->text = QStringLiteral("Total do Dia (") + data + QStringLiteral(")  R$");
        totalDia->text = dia_.format(report::kMascaraMoeda);
        rotuloAte->text = QStringLiteral("Total até o Dia (") + data + QStringLiteral(")  R$");
        totalAte->text = acumulado_.format(report::kMascaraMoeda);
    };
}

void TQrEmi_Diario_Financeiro::montarDetalhe()
{
    Band& d = detail;
    d.name = QStringLiteral("DetailBand1");
    d.height = 9;
    const Font f = sans(7);
    d.field(Col::controle, 0, 14, 4, QStringLiteral("CODIGO"), QStringLiteral("000000"), f);
    d.field(Col::descricao, 0, Col::banco - Col::descricao - 1, 4, QStringLiteral("NOME_CREDOR"), {}, f);
    d.expression(
        Col::banco, 0, 24, 4,
        [this] {
            const QString ch = row().text(QStringLiteral("CHEQUE")).trimmed();
            return ch.isEmpty() ? row().text(QStringLiteral("DOC_DEBAUT")).trimmed() : ch;
        },
        f);
    d.field(Col::valor, 0, 22, 4, QStringLiteral("VALOR_DIARIO"), report::kMascaraMoeda, f, Qt::AlignRight);
    d.field(Col::debito, 0, 22, 4, QStringLiteral("CONTA_DEBITO"), {}, f);
    d.field(Col::credito, 0, Col::fim - Col::credito, 4, QStringLiteral("CONTA_CREDITO"), {}, f);
    d.text(Col::descricao, 4.5, 14, 4, QStringLiteral("Histórico:"), sans(7, true));
    d.field(Col::descricao + 14, 4.5, Col::banco - Col::descricao - 15, 4, QStringLiteral("HISTORICO"), {}, f);
    d.field(Col::banco, 4.5, Col::fim - Col::banco, 4, QStringLiteral("DOC"), {}, f);
    // Reversals add like entries: the diary lists amounts, not balances.
    d.beforePrint = [this](Band&) { dia_ += row().currency(QStringLiteral("VALOR_DIARIO")); };
}

void TQrEmi_Diario_Financeiro::montarResumo()
{
    Band& s = summary;
    s.name = QStringLiteral("SummaryBand1");
    s.height = 6;
    const Font n = sans(8, true);
    s.text(0, 1, Col::valor - 2, 4, QStringLiteral("Total R$"), n, Qt::AlignRight);
    s.expression(
         Col::valor, 1, 22, 4, [this] { return acumulado_.format(report::kMascaraMoeda); }, n, Qt::AlignRight)
        .named(QStringLiteral("lbTotal"));
    frame.addSignatureBlock(s, 8);
}

} // namespace tavrin
