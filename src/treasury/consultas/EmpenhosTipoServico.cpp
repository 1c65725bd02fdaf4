/*
 * Reads service types, and the commitments and payments of one type, and turns the same selection
 * into a printed statement. The screen query runs two statements and computes its totals while
 * copying the rows; the print query joins everything into one row set that the report consumes.
 * All three selections choose commitments by type and by the commitment's own date, with both ends
 * of the interval included.
 */
#include "treasury/consultas/EmpenhosTipoServico.h"

#include "db/Database.h"
#include "db/Query.h"
#include "report/PageFrame.h"
#include "treasury/LancamentoCaixa.h"
#include "treasury/consultas/TQrEmi_Rel_ConsultaTipoServico.h"

namespace tavrin {

namespace {

const QString kSqlTipos = QStringLiteral(R"(select CODIGO, DESCRICAO from TBTPSERVICODESP order by CODIGO)");
// The backslash named here must be the escape character that escaparLike puts before wildcards.
const QString kSqlTiposDescricao = QStringLiteral(R"(
select CODIGO, DESCRICAO from TBTPSERVICODESP where DESCRICAO like :inicio escape '\' order by DESCRICAO)");

// The interval applies to the commitment's date, not to DATAMOV, so a payment made after the end
// of the interval still counts if its commitment falls inside.
const QString kSqlPagamentos = QStringLiteral(R"(
select CODIGO, CODCONTA, CHAVE, NEMP, PARCELA, TPLANCAMENTO, TPPAGO, CHEQUE, DATAMOV, VL_EMP, VALOR from TBCAIXA
 where RD = 2 and OE = 1
   and NEMP in (select NEMP from TBEMPENHO where TPSERVICO = :tipo and DATA between :inicio and :fim)
 order by DATAMOV)");

// VL_ESTORNO sums the annulments of any date and is null when there are none; the statement query
// below limits them to the interval and turns null into 0.
const QString kSqlEmpenhos = QStringLiteral(R"(
select e.NEMP, e.DATA, e.ORGAO, e.ACAO, e.NDESP, e.FONTE, e.HISTORICO, e.COMP_HISTORICO, e.VALOR,
       (select sum(es.VALOR) from TBESTORNOEMP es where es.EMPENHO = e.NEMP) VL_ESTORNO
  from TBEMPENHO e
 where e.TPSERVICO = :tipo and e.DATA between :inicio and :fim
 order by e.DATA, e.NEMP)");

// The RD and OE conditions sit in the join, because in the where clause they would drop
// commitments without payment. A commitment with two payments gives two rows that repeat its VALOR
// and annulments, so these must be counted once per NEMP.
const QString kSqlExtratoTipoServico = QStringLiteral(R"(
select e.NEMP, e.ORGAO, e.ACAO, e.NDESP, e.FONTE, e.FORNECEDOR, e.VALOR, e.DATA, c.CODCONTA, c.TPPAGO, c.PARCELA,
       c.TPLANCAMENTO, c.DATAMOV, c.VL_EMP, f.NOME,
       coalesce((select sum(es.VALOR) from TBESTORNOEMP es
                  where es.EMPENHO = e.NEMP and es.DATA between :inicio and :fim), 0) VL_ESTORNO_PERIODO
  from TBEMPENHO e
  left join TBCAIXA c on c.NEMP = e.NEMP and c.RD = 2 and c.OE = 1
  join TBFORNEC f on f.CPFCNPJ = e.FORNECEDOR
 where e.TPSERVICO = :tipo and e.DATA between :inicio and :fim
 order by f.NOME, e.NEMP, c.DATAMOV, c.CODIGO)");

// The keys must match the placeholders of all three queries; the statement query uses the two
// dates twice under the same names.
db::Params filtro(int tipo, const QDate& inicio, const QDate& fim)
{
    return {{"tipo", tipo}, {"inicio", inicio}, {"fim", fim}};
}

} // namespace

const QString kMsgCodigoNaoLocalizadoTipo = QStringLiteral("Código não Localizado!");

std::vector<TipoServico> tiposServico(db::Database& banco, const std::optional<QString>& inicioDescricao)
{
    db::Query q(banco);
    // A text that is present, even if empty, selects the search ordered by description; only an
    // absent one lists by code.
    if (inicioDescricao) {
        q.setSql(kSqlTiposDescricao);
        q.bind(QStringLiteral("inicio"), escaparLike(*inicioDescricao) + u'%');
    } else {
        q.setSql(kSqlTipos);
    }
    q.open();
    std::vector<TipoServico> r;
    for (; !q.eof(); q.next())
        r.push_back({q.field(QStringLiteral("CODIGO")).asInt(), q.field(QStringLiteral("DESCRICAO")).asString()});
    return r;
}

ConsultaTipoServico consultarTipoServico(db::Database& banco, int tipo, const QDate& inicio, const QDate& fim)
{
    ConsultaTipoServico c;
    db::Query q(banco);
    q.setSql(kSqlPagamentos);
    q.bind(filtro(tipo, inicio, fim));
    q.open();
    // TPLANCAMENTO 1 adds VL_EMP to pagos and any other value adds it to estornos; VALOR takes no
    // part in the total. Entries of 500.00 with 1 and 100.00 with 2 give 400.00 paid.
    Currency pagos, estornos;
    for (; !q.eof(); q.next()) {
        auto f = [&q](const char* n) { return q.field(QString::fromLatin1(n)); };
        PagamentoTipoServico p;
        p.CODIGO = f("CODIGO").asInt();
        p.CODCONTA = f("CODCONTA").asInt();
        p.CHAVE = f("CHAVE").asInt();
        p.NEMP = f("NEMP").asInt();
        p.PARCELA = f("PARCELA").asInt();
        p.TPLANCAMENTO = f("TPLANCAMENTO").asInt();
        p.TPPAGO = f("TPPAGO").asString();
        p.CHEQUE = f("CHEQUE").asString();
        p.DATAMOV = f("DATAMOV").asDate();
        p.VL_EMP = f("VL_EMP").asCurrency();
        p.VALOR = f("VALOR").asCurrency();
        (p.TPLANCAMENTO == 1 ? pagos : estornos) += p.VL_EMP;
        c.pagamentos.push_back(p);
    }
    c.totalPago = pagos - estornos;

    // The query object is reused, which is possible because the payments have already been copied
    // into c.
    q.setSql(kSqlEmpenhos);
    q.bind(filtro(tipo, inicio, fim));
    q.open();
    for (; !q.eof(); q.next()) {
        auto f = [&q](const char* n) { return q.field(QString::fromLatin1(n)); };
        EmpenhoTipoServico e;
        e.NEMP = f("NEMP").asInt();
        e.DATA = f("DATA").asDate();
        e.ORGAO = f("ORGAO").asString();
        e.ACAO = f("ACAO").asString();
        e.NDESP = f("NDESP").asString();
        e.FONTE = f("FONTE").asString();
        e.HISTORICO = f("HISTORICO").asString();
        e.COMP_HISTORICO = f("COMP_HISTORICO").asString();
        e.VALOR = f("VALOR").asCurrency();
        e.VL_ESTORNO = f("VL_ESTORNO").asCurrency();
        c.totalEmpenhado += e.VALOR - e.VL_ESTORNO;
        c.empenhos.push_back(e);
    }
    // Commitments of 1,000.00 with 100.00 annulled and 400.00 paid leave 500.00. Nothing limits
    // the result at zero, so it turns negative when payments exceed the net commitments.
    c.valorAPagar = c.totalEmpenhado - c.totalPago;
    return c;
}

std::shared_ptr<report::MemoryRowSource> consultaExtratoTipoServico(db::Database& banco, int tipo, const QDate& inicio,
                                                                    const QDate& fim)
{
    db::Query q(banco);
    q.setSql(kSqlExtratoTipoServico);
    q.bind(filtro(tipo, inicio, fim));
    q.open();
    // The row source takes its column names from the query, so renaming a selected column also
    // changes the name the report must ask for.
    QStringList colunas;
    for (const db::Column& c : q.columns())
        colunas << c.name;
    auto r = std::make_shared<report::MemoryRowSource>(colunas);
    for (const auto& l : q.rows())
        r->addRow(l);
    return r;
}

QString tituloExtratoTipoServico(const QString& descricao)
{
    return QStringLiteral("DESPESA POR TIPO DE SERVIÇO: ") + descricao;
}

QString subtituloExtratoTipoServico(const QDate& inicio, const QDate& fim)
{
    return QStringLiteral("PERÍODO: ") + inicio.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" à ") +
           fim.toString(QStringLiteral("dd/MM/yyyy"));
}

void imprimirExtratoTipoServico(db::Database& banco, const TipoServico& tipo, const QDate& inicio, const QDate& fim,
                                const std::function<void(const report::Preparer&)>& emitir)
{
    const QString titulo = tituloExtratoTipoServico(tipo.DESCRICAO);
    const QString subtitulo = subtituloExtratoTipoServico(inicio, fim);
    auto linhas = consultaExtratoTipoServico(banco, tipo.CODIGO, inicio, fim);
    // The inner join with the suppliers means this page also appears when commitments exist but
    // none has a registered supplier.
    if (linhas->rowCount() == 0) {
        report::TQr_Emi_SemMovimentacao vazio(titulo, subtitulo);
        emitir(report::preparerOf(vazio));
        return;
    }
    TQrEmi_Rel_ConsultaTipoServico rel(titulo, subtitulo);
    rel.setRows(linhas);
    // emitir is called once on either path. The report is a local object, so the preparer should
    // be run inside emitir and not kept for later.
    emitir(report::preparerOf(rel));
}

} // namespace tavrin
