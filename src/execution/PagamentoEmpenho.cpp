/*
 * Checks the payment of a commitment's instalment and stores it in TBCAIXA, with one more row for
 * each withholding. GravacaoPagamento::gravar talks to the user: it runs the checks, has the
 * withholdings closed, asks for confirmation and builds the rows from linhaPagamento.
 * gravarMovimento then numbers and inserts them in one serialized transaction, where a callback
 * repeats the checks that another workstation's work could have overturned. The work group, the
 * competência and the operator come from the shared ctx(), and the Pagamento passed in is changed
 * on the way.
 */
#include "execution/PagamentoEmpenho.h"
#include "execution/PagamentoEmpenhoComum.h"

#include "core/CamposGravacao.h"
#include "core/Mensagens.h"
#include "core/Contexto.h"
#include "core/Funcoes.h"
#include "core/Interaction.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "execution/Liquidacao.h"
#include "execution/RegrasExecucao.h"
#include "execution/TabelaRegrasGravacao.h"
#include "treasury/FormularioCaixa.h"
#include "treasury/LancamentoCaixa.h"

namespace tavrin {

namespace {

// Every parameter here has its value set by linhaPagamento, so a column added to this text must be
// added there too.
const QString kSqlInserirPagamento = QStringLiteral(R"(
insert into TBCAIXA (ID, CODIGO, CHAVE, CODCONTA, RD, OE, TPLANCAMENTO, DC, NEMP, PARCELA, VL_EMP, VALOR, DATAMOV, MMAA,
                     FORNECEDOR, TPPAGO, DETALHE_FT, FT_EXERCICIO, DOC, CHEQUE, DOC_DEBAUT, COMPLEMENTO, HISTORICO,
                     NUMERONF, SERIENF, DATANF, VIBINSS, VIBIRRF, VIBRPPS, ORIGINALRETIFIC, RETENCAO, OPERADOR,
                     NOME_EMITENTE, DATACAD, ESTORNO_ID, CODRECEITA, TIPO_LAN_REC, COMPETENCIA_REF)
values (:ID, :CODIGO, :CHAVE, :CODCONTA, :RD, :OE, :TPLANCAMENTO, :DC, :NEMP, :PARCELA, :VL_EMP, :VALOR, :DATAMOV, :MMAA,
        :FORNECEDOR, :TPPAGO, :DETALHE_FT, :FT_EXERCICIO, :DOC, :CHEQUE, :DOC_DEBAUT, :COMPLEMENTO, :HISTORICO,
        :NUMERONF, :SERIENF, :DATANF, :VIBINSS, :VIBIRRF, :VIBRPPS, :ORIGINALRETIFIC, :RETENCAO, :OPERADOR,
        :NOME_EMITENTE, :DATACAD, :ESTORNO_ID, :CODRECEITA, :TIPO_LAN_REC, :COMPETENCIA_REF))");

// TPLANCAMENTO is not looked at, so a reversal row keeps the instalment number taken as much as a
// payment row does.
const QString kSqlParcelaPaga =
    QStringLiteral(R"(select count(*) from TBCAIXA where NEMP = :nemp and PARCELA = :parcela and RD = 2 and OE = 1)");

} // namespace

namespace pgempenho {

// Builds the row of the payment itself, RD 2 and OE 1. The checks use it as a draft to run the
// rules on, with chave 0 in some of them, and gravar uses it as the base that each withholding row
// then overrides.
LinhaMovimento linhaPagamento(const Pagamento& pg, int chave)
{
    LinhaMovimento l;
    // Present but null: the real values are only known inside the transaction, where
    // gravarMovimento sets them.
    for (const char* c : {"ID", "CODIGO"})
        l.set(c, db::Value());
    l.set("CHAVE", chave);
    l.set("CODCONTA", pg.CODCONTA);
    l.set("RD", 2);
    l.set("OE", 1);
    l.set("TPLANCAMENTO", pg.TPLANCAMENTO);
    l.set("DC", QStringLiteral("-"));
    l.set("NEMP", pg.NEMP);
    l.set("PARCELA", pg.PARCELA);
    l.set("VL_EMP", pg.VL_EMP);
    l.set("VALOR", pg.VALOR);
    l.set("DATAMOV", pg.DATAMOV);
    // The competência comes from the session, not from DATAMOV; conferirData is what holds the
    // date to it.
    l.set("MMAA", ctx().CompetenciaAtual);
    l.set("FORNECEDOR", pg.FORNECEDOR);
    l.set("TPPAGO", pg.TPPAGO);
    l.set("DETALHE_FT", pg.DETALHE_FT);
    l.set("FT_EXERCICIO", pg.FT_EXERCICIO);
    // Without a document of its own the payment gets one from its key: commitment 1000045,
    // instalment 2, gives "NE: 1000045-02".
    l.set("DOC", pg.DOC.isEmpty() ? QStringLiteral("NE: %1-%2").arg(zeros(pg.NEMP, 7), zeros(pg.PARCELA, 2)) : pg.DOC);
    l.set("CHEQUE", textoOuNulo(pg.CHEQUE));
    l.set("DOC_DEBAUT", textoOuNulo(pg.DOC_DEBAUT));
    l.set("COMPLEMENTO", textoOuNulo(pg.COMPLEMENTO));
    l.set("HISTORICO", pg.HISTORICO);
    l.set("NUMERONF", textoOuNulo(pg.NUMERONF));
    l.set("SERIENF", textoOuNulo(pg.SERIENF));
    l.set("DATANF", pg.DATANF.isValid() ? db::Value(pg.DATANF) : db::Value());
    l.set("VIBINSS", opcional(pg.VIBINSS));
    l.set("VIBIRRF", opcional(pg.VIBIRRF));
    l.set("VIBRPPS", opcional(pg.VIBRPPS));
    l.set("ORIGINALRETIFIC", pg.ORIGINALRETIFIC);
    l.set("RETENCAO", QStringLiteral("N"));
    l.set("OPERADOR", ctx().CpfOperador);
    l.set("NOME_EMITENTE", ctx().NomeOperador.left(15));
    l.set("DATACAD", QDate::currentDate());
    l.set("ESTORNO_ID", pg.ESTORNO_ID ? db::Value(*pg.ESTORNO_ID) : db::Value());
    // Null for a payment; the withholding rows fill them in gravar.
    l.set("CODRECEITA", db::Value());
    l.set("TIPO_LAN_REC", db::Value());
    l.set("COMPETENCIA_REF", db::Value());
    return l;
}

// Runs a single treasury rule over the row as it would be stored. The message is shown as a
// warning, yet the false answer still keeps gravar from saving.
bool historicoAceito(db::Database& banco, const Pagamento& p)
{
    const LinhaMovimento l = linhaPagamento(p, 0);
    const regras::ContextoRegra contexto{banco};
    if (const auto f = regras::conferirRegraTesouraria(QStringLiteral("caixa.historico-do-pagamento"), contexto,
                                                       regras::LinhaRegra(l.p))) {
        ui().warning(f->mensagem, kCaptionSistema);
        return false;
    }
    return true;
}

} // namespace pgempenho

// Answers the caption of the first empty field, or nothing. A rule's failure counts as an empty
// field only if its message equals the one msgCampoVazioPagamento builds for that column; other
// failures are passed over here and come up when gravar runs the row's rules.
std::optional<QString> campoVazioPagamento(db::Database& banco, const Pagamento& p)
{
    // The rules' required fields of the row, by their column.
    QStringList faltando;
    for (const regras::FalhaRegra& f :
         regras::falhasLinhaCaixa(banco, nullptr, pgempenho::linhaPagamento(p, 0).p, ctx().GrupoTrabalho))
        if (f.mensagem == msgCampoVazioPagamento(legendaPagamentoEmpenho(f.coluna)))
            faltando << f.coluna;
    // The order of this table decides which field is named when several are empty.
    const std::pair<bool, const char*> campos[] = {
        {p.NEMP > 0, "NEMP"},
        {p.PARCELA >= 1, "PARCELA"},
        {p.CODCONTA > 0, "CODCONTA"},
        {!faltando.contains(QStringLiteral("TPPAGO")), "TPPAGO"},
        {!faltando.contains(QStringLiteral("VL_EMP")), "VL_EMP"},
        {p.DATAMOV.isValid(), "DATAMOV"},
        {!faltando.contains(QStringLiteral("DETALHE_FT")), "DETALHE_FT"},
        {!faltando.contains(QStringLiteral("DOC_DEBAUT")), "DOC_DEBAUT"},
    };
    for (const auto& [preenchido, coluna] : campos)
        if (!preenchido)
            return legendaPagamentoEmpenho(QString::fromLatin1(coluna));
    return std::nullopt;
}

QString msgLiquidadoMenorAteData(const QDate& data)
{
    return QStringLiteral("A soma dos valores LIQUIDADOS para este empenho até a data ") +
           data.toString(u"dd/MM/yyyy") + QStringLiteral(" é menor que a soma dos seus pagamentos.") +
           QStringLiteral("\r") +
           QStringLiteral("Por favor faça a LIQUIDAÇÃO deste EMPENHO ou revise a data das liquidações.");
}

GravacaoPagamento::GravacaoPagamento(db::Database& banco) : banco_(banco)
{}

// The answer becomes the CHAVE of the payment row. The query has no order, so it counts on a
// single account being marked.
int GravacaoPagamento::contaEmpenhosAPagar()
{
    return int(
        banco_.value(QStringLiteral("select first 1 CODIGO from TBPCONTAS where RPEXERCICIO = 'S'")).asInteger());
}

// Reads the commitment and its totals in one query. No answer means that the number is outside the
// work group's block, does not exist, or belongs to a competência the query leaves out. Pass the
// transaction when the figures must be read under its locks, as gravar does in its second check.
std::optional<SituacaoEmpenho> GravacaoPagamento::situacao(int nemp, db::Transaction* t)
{
    db::Query q(banco_, t);
    q.setSql(QStringLiteral(R"(
select e.VALOR, e.FORNECEDOR, e.TPEMPENHO, e.FONTE, e.NDESP, e.SUBELEMENTO, e.TPMETA, e.HISTORICO,
  (select sum(VALOR) from TBESTORNOEMP where EMPENHO = e.NEMP) ANULADO,
  (select sum(VL_EMP) from TBCAIXA where NEMP = e.NEMP and RD = 2 and OE = 1 and TPLANCAMENTO = 1) PAGO,
  (select sum(VL_EMP) from TBCAIXA where NEMP = e.NEMP and RD = 2 and OE = 1 and TPLANCAMENTO <> 1) ESTORNADO,
  (select max(PARCELA) from TBCAIXA where NEMP = e.NEMP and RD = 2 and OE = 1) ULTIMA_PARCELA,
  (select sum(VALOR) from TBLIQUIDACAO where EMPENHO = e.NEMP and MMAA <= :mmaa) LIQUIDADO,
  (select sum(VALOR) from TBESTORNOLIQ where EMPENHO = e.NEMP and MMAA <= :mmaa) LIQUIDACAO_ESTORNADA
from TBEMPENHO e
where e.NEMP = :nemp and e.NEMP > :inicio and e.NEMP < :fim and e.MMAA <= :mmaa)"));
    // Each work group numbers its commitments in its own block of a million.
    q.bind(QStringLiteral("nemp"), nemp);
    // Both ends are excluded: work group 3 accepts 3000001 to 3999999. The factor is widened to 64
    // bits so that a large group number cannot overflow an int.
    q.bind(QStringLiteral("inicio"), qint64(ctx().GrupoTrabalho) * 1000000);
    q.bind(QStringLiteral("fim"), qint64(ctx().GrupoTrabalho + 1) * 1000000);
    q.bind(QStringLiteral("mmaa"), ctx().CompetenciaAtual);
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    SituacaoEmpenho s;
    s.empenhado = q.field(QStringLiteral("VALOR")).asCurrency();
    s.anulado = q.field(QStringLiteral("ANULADO")).asCurrency();
    s.pago = q.field(QStringLiteral("PAGO")).asCurrency();
    s.estornado = q.field(QStringLiteral("ESTORNADO")).asCurrency();
    s.fornecedor = q.field(QStringLiteral("FORNECEDOR")).asString();
    s.tipo = q.field(QStringLiteral("TPEMPENHO")).asString();
    s.fonte = q.field(QStringLiteral("FONTE")).asString().trimmed();
    s.ndesp = q.field(QStringLiteral("NDESP")).asString().trimmed();
    s.subelemento = q.field(QStringLiteral("SUBELEMENTO")).asString().trimmed();
    s.tpMeta = q.field(QStringLiteral("TPMETA")).asString().trimmed();
    s.historico = q.field(QStringLiteral("HISTORICO")).asString();
    // Liquidated net of reversals, both limited by the competência; the paid and reversed totals
    // above have no such limit.
    s.liquidado = q.field(QStringLiteral("LIQUIDADO")).asCurrency() -
                  q.field(QStringLiteral("LIQUIDACAO_ESTORNADA")).asCurrency();
    s.ultimaParcela = int(q.field(QStringLiteral("ULTIMA_PARCELA")).asInteger());
    return s;
}

// Tells whether the liquidations still cover a further payment of bruto. With 1000.00 liquidated,
// 200.00 of it reversed and 500.00 already paid, 300.00 is covered (800.00 against 800.00) and
// 300.01 is not.
bool GravacaoPagamento::liquidacaoCobre(int nemp, Currency bruto, const std::optional<QDate>& ate, db::Transaction* t)
{
    db::Params p{{"nemp", nemp}};
    QString data;
    QString dataMov;
    if (ate) {
        // One date limits all four sums, so liquidations and payments are compared at the same
        // moment; only the column name differs between the tables.
        p.emplace_back(QStringLiteral("ate"), *ate);
        data = QStringLiteral(" and DATA <= :ate");
        dataMov = QStringLiteral(" and DATAMOV <= :ate");
    }
    auto soma = [&](const QString& sql) { return banco_.value(sql, p, t).asCurrency(); };
    const Currency l = soma(pgempenho::kSqlSoma.arg("VALOR", "TBLIQUIDACAO", "EMPENHO", data)) -
                       soma(pgempenho::kSqlSoma.arg("VALOR", "TBESTORNOLIQ", "EMPENHO", data));
    const Currency pg =
        soma(pgempenho::kSqlSoma.arg("VL_EMP", "TBCAIXA", "NEMP",
                                     QStringLiteral(" and RD = 2 and OE = 1 and TPLANCAMENTO = 1") + dataMov)) -
        soma(pgempenho::kSqlSoma.arg("VL_EMP", "TBCAIXA", "NEMP",
                                     QStringLiteral(" and RD = 2 and OE = 1 and TPLANCAMENTO = 2") + dataMov));
    // The middle test matters when bruto is zero: with 800.00 liquidated and 800.00 paid, the last
    // comparison alone would pass.
    return !l.isZero() && l != pg && l >= pg + bruto;
}

// Only the first six characters of the expense code count, so "33903601" is accepted through
// "339036".
bool SituacaoEmpenho::temBaseSefip() const
{
    const QString natureza = ndesp.left(6);
    return natureza == u"339036" || natureza == u"339092" || natureza == u"449051";
}

// A date outside the competência ends the check at once. The remaining tests each show their own
// message and carry on, so the user sees all that is wrong with the date in one go.
bool GravacaoPagamento::conferirData(int nemp, const QDate& data, const QDate& hoje)
{
    const QString competencia = checarDataCompetencia(data, ctx().CompetenciaAtual);
    if (!competencia.isEmpty()) {
        ui().error(competencia);
        return false;
    }
    const QString texto = data.toString(u"dd/MM/yyyy");
    bool ok = true;
    // A processing date that does not parse turns this test off. A payment on the processing date
    // itself passes.
    const QDate processamento = QDate::fromString(ctx().DataProcessamento, u"dd/MM/yyyy");
    if (processamento.isValid() && data < processamento) {
        ui().warning(QStringLiteral("A data da despesa ") + texto +
                         QStringLiteral(" é inferior a data de processamento, ") + ctx().DataProcessamento,
                     kCaptionSistema);
        ok = false;
    }
    // Here the limit day is refused too: with 31/03/2024 as the sending date, 31/03 is rejected
    // and 01/04 passes.
    const QDate envio = QDate::fromString(ctx().DataEnvioTCE, u"dd/MM/yyyy");
    if (envio.isValid() && data <= envio) {
        ui().warning(QStringLiteral("Não é possível fazer despesas nesta data, pois as informações já foram geradas "
                                    "para o TCE."),
                     kCaptionSistema);
        ok = false;
    }
    const QString futura = checarDataFutura(data, hoje);
    if (!futura.isEmpty()) {
        ui().warning(futura, kCaptionSistema);
        ok = false;
    }
    // Compares with the earliest liquidation only. Whether enough was liquidated by the payment's
    // date is left to liquidacaoCobre.
    const QDate liquidacao = banco_
                                 .value(QStringLiteral("select min(DATA) from TBLIQUIDACAO where EMPENHO = :nemp and "
                                                       "MMAA <= :mmaa"),
                                        {{"nemp", nemp}, {"mmaa", ctx().CompetenciaAtual}})
                                 .asDate();
    if (liquidacao.isValid() && data < liquidacao) {
        ui().error(QStringLiteral("A data deve ser maior ou igual que a data da Liquidação.\rData da Liquidação: ") +
                   liquidacao.toString(u"dd/MM/yyyy"));
        ok = false;
    }
    return ok;
}

// Cuts the gross down to what can still be paid: 500.00 against a balance of 300.00 shows the
// error and answers 300.00. A commitment that is not found counts as having no balance, so a
// positive amount comes back as zero.
Currency GravacaoPagamento::limitarBruto(int nemp, Currency bruto)
{
    const auto s = situacao(nemp);
    const Currency saldo = s ? s->saldoAPagar() : Currency();
    if (bruto > saldo) {
        ui().error(kMsgParcelaMaiorSaldoCampo, kCaptionAtencao);
        return saldo;
    }
    return bruto;
}

bool GravacaoPagamento::conferirSaldoBanco(int conta, Currency liquido)
{
    // The year is taken from the competência: "032024" gives 2024.
    return conferirSaldoDebito(banco_, conta, liquido, ctx().CompetenciaAtual.mid(2, 4).toInt());
}

namespace {

// Replaces the row's TPPAGO with the answer of the link to the revenue. It must come before the
// row's rules and its insert, which then see the new value.
void vincularReceitaRetida(db::Database& banco, db::Transaction& t, pgempenho::LinhaMovimento& l)
{
    l.set("TPPAGO",
          vincularRetencaoReceita(banco, t, int(l.get("CODCONTA").asInteger()),
                                  l.get("CODRECEITA").asString().trimmed(), l.get("TPPAGO").asString().trimmed()));
}

} // namespace

// Stores the rows as one movement: they share a CODIGO and each gets its own ID. A refusal from
// conferir or from a row's rule leaves as RecusaCaixa, which the caller has to catch. The code
// answered is that of the last attempt.
int pgempenho::gravarMovimento(db::Database& banco, const std::vector<pgempenho::LinhaMovimento>& modelo,
                               const std::function<void(db::Transaction&)>& conferir)
{
    int codigo = 0;
    executarSerializadoCaixa(banco, [&](db::Transaction& t) {
        // Each attempt starts again from the rows as built: the texts that
        // carry the code are filled with the code of this attempt.
        std::vector<pgempenho::LinhaMovimento> linhas = modelo;
        // The checks run before the first insert, so conferir does not find this movement's own
        // rows; after it, the instalment would look already paid.
        codigo = proximoCodigoCaixa(banco, t);
        conferir(t);
        int n = 0;
        for (auto& l : linhas) {
            ++n;
            l.set("ID", banco.nextValue(QStringLiteral("GEN_SEQ_CAIXA"), &t));
            l.set("CODIGO", codigo);
            // With code 123, "RO-#COD#.00012" becomes "RO-000123.00012".
            const QString doc = l.get("DOC").asString();
            if (doc.contains(QLatin1String("#COD#")))
                l.set("DOC", QString(doc).replace(QLatin1String("#COD#"), pgempenho::zeros(codigo, 6)));
            // The second part is the row's position counted from zero: code 123 in the second row
            // gives "0012301".
            if (l.get("COMPLEMENTO").asString() == QLatin1String("#SEQ#"))
                l.set("COMPLEMENTO", pgempenho::zeros(codigo, 5) + pgempenho::zeros(n - 1, 2));
            // Only withholdings that are budget revenue (OE 1) are linked; the payment row and the
            // OE 2 withholdings keep their TPPAGO.
            if (l.get("RD").asInteger() == 1 && l.get("OE").asInteger() == 1 &&
                l.get("RETENCAO").asString() == QLatin1String("S"))
                vincularReceitaRetida(banco, t, l);
            // Comes after the code, the texts and TPPAGO are filled in, so the rules judge the row
            // exactly as it is inserted.
            if (const auto falha = regras::conferirLinhaCaixa(banco, &t, l.p, ctx().GrupoTrabalho))
                throw RecusaCaixa(falha->mensagem);
            banco.execute(kSqlInserirPagamento, l.p, &t);
        }
    });
    return codigo;
}

// For callers that already hold the withholdings: it wraps them in a grid that ignores the lines
// offered and only checks that they close against gross and net. The main gravar asks the grid
// only when the gross exceeds the net, so with equal amounts the list is not used.
std::optional<int> GravacaoPagamento::gravar(Pagamento& p, const std::vector<LinhaRetencao>& retencoes)
{
    return gravar(p, [&retencoes, &p](const std::vector<LinhaRetencao>&) {
        return fecharRetencoes(p.VL_EMP, p.VALOR, retencoes);
    });
}

// Takes the invoice from the commitment's liquidations into the payment and then runs the invoice
// rules. With no invoice found, the fields stay as they came. The payment keeps the chosen invoice
// number even when the answer is false.
bool GravacaoPagamento::conferirNotaFiscal(Pagamento& p, const SituacaoEmpenho&)
{
    db::Query q(banco_);
    q.setSql(QStringLiteral(R"(
select NUMERONF, SERIENF, DATANF from TBLIQUIDACAO
 where EMPENHO = :nemp and MMAA <= :mmaa and NUMERONF is not null order by NUMERONF)"));
    q.bind({{QStringLiteral("nemp"), p.NEMP}, {QStringLiteral("mmaa"), ctx().CompetenciaAtual}});
    q.open();
    const auto& linhas = q.rows();
    int escolhida = -1;
    if (linhas.size() == 1) {
        escolhida = 0;
    } else if (linhas.size() > 1) {
        QStringList itens;
        // The line offered first is the invoice the payment already has, or else the top one. It
        // is also what remains if the user closes the list without choosing, so an invoice is set
        // either way.
        int atual = 0;
        for (int i = 0; i < int(linhas.size()); ++i) {
            const auto& r = linhas[size_t(i)];
            if (r[0].asString().trimmed() == p.NUMERONF.trimmed() && !p.NUMERONF.trimmed().isEmpty())
                atual = i;
            itens << r[0].asString().trimmed() + QStringLiteral(" - ") + r[1].asString().trimmed() +
                         QStringLiteral(" - ") + r[2].asDate().toString(u"dd/MM/yyyy");
        }
        // The user moves to the liquidation whose invoice the payment refers to.
        escolhida = ui().pick(QStringLiteral("Selecionar"), QStringLiteral("Liquidação do Empenho"), itens, atual)
                        .value_or(atual);
    }
    if (escolhida >= 0) {
        const auto& r = linhas[size_t(escolhida)];
        p.NUMERONF = r[0].asString().trimmed();
        p.SERIENF = r[1].asString().trimmed();
        p.DATANF = r[2].asDate();
    }
    bool ok = true;
    // Built after the choice, so that the rules see the invoice just taken.
    const pgempenho::LinhaMovimento linha = pgempenho::linhaPagamento(p, 0);
    const regras::ContextoRegra contexto{banco_};
    if (const auto f =
            regras::conferirRegraExecucao(regras::kRegraNotaFiscalPagamento, contexto, regras::LinhaRegra(linha.p))) {
        ui().error(f->mensagem, kCaptionAtencao);
        ok = false;
    }
    // A failure here also clears the invoice date and ends the check at the first rule broken,
    // while the rule above lets these two still run.
    for (const char* regra : {"caixa.nota-na-competencia", "caixa.ano-da-nota"})
        if (const auto f =
                regras::conferirRegraTesouraria(QString::fromLatin1(regra), contexto, regras::LinhaRegra(linha.p))) {
            ui().warning(f->mensagem, kCaptionSistema);
            p.DATANF = {};
            return false;
        }
    return ok;
}

// Answers the code of the stored movement, or nothing if the payment was refused, cancelled or
// failed. Missing fields and an unknown commitment stop it at once; the checks after them gather
// their results, so the user gets several messages before the refusal.
std::optional<int> GravacaoPagamento::gravar(Pagamento& p, const GradeRetencoes& grade)
{
    if (const auto vazio = campoVazioPagamento(banco_, p)) {
        ui().error(msgCampoVazioPagamento(*vazio), kCaptionAtencao);
        return std::nullopt;
    }
    const int chave = contaEmpenhosAPagar();
    const auto s = situacao(p.NEMP);
    if (!s) {
        ui().error(kMsgEmpenhoNaoCadastrado, kCaptionAtencao);
        return std::nullopt;
    }
    // Runs before the rows are built because it can change the invoice fields of the payment,
    // which linhaPagamento copies.
    const bool notaOk = conferirNotaFiscal(p, *s);
    // A warning only: it does not take part in the decision below, and the payment can go on.
    if (p.PARCELA > 1 && s->tipo.trimmed() == u"1")
        ui().warning(QStringLiteral("De acordo com a lei o EMPENHO (tipo 1 - Ordinário) não pode ser pago com mais de "
                                    "uma parcela."),
                     kCaptionAtencao);
    bool saldoOk = true;
    if (p.VL_EMP > s->saldoAPagar()) {
        ui().error(kMsgParcelaMaiorSaldo, kCaptionAtencao);
        saldoOk = false;
    }
    // The liquidation is examined only if the balance holds. It is asked twice, first without a
    // date and then up to the payment's date, to tell "not liquidated" from "liquidated too late".
    if (saldoOk) {
        if (!liquidacaoCobre(p.NEMP, p.VL_EMP)) {
            ui().error(kMsgLiquidadoMenorSemData);
            saldoOk = false;
        } else if (!liquidacaoCobre(p.NEMP, p.VL_EMP, p.DATAMOV)) {
            ui().error(msgLiquidadoMenorAteData(p.DATAMOV));
            saldoOk = false;
        }
    }
    // The date and the amounts as leaving their fields checks them.
    const bool dataOk = !p.DATAMOV.isValid() || conferirData(p.NEMP, p.DATAMOV);
    bool centavosOk = valorEmCentavos(p.VL_EMP) && valorEmCentavos(p.VALOR);
    // The three bases are optional; one that is absent passes.
    for (const auto& v : {p.VIBINSS, p.VIBIRRF, p.VIBRPPS})
        centavosOk = centavosOk && (!v || valorEmCentavos(*v));
    if (!centavosOk)
        ui().error(kMsgValorCasasDecimais);
    const bool historicoOk = pgempenho::historicoAceito(banco_, p);
    // The creditor, the net within the gross and the documents are the cash
    // row's save rules, asked below.
    const bool completo = dataOk && centavosOk && p.NEMP > 0 && p.PARCELA >= 1 && p.DATAMOV.isValid() &&
                          p.CODCONTA > 0 && historicoOk && saldoOk && notaOk;
    // This general message follows the specific ones already shown.
    if (!completo) {
        ui().error(kMsgCamposObrigatorios);
        return std::nullopt;
    }
    // The rest of the rules of a cash row (the bank account of the work
    // group among them) before the grid and the question.
    if (const auto f =
            regras::conferirLinhaCaixa(banco_, nullptr, pgempenho::linhaPagamento(p, chave).p, ctx().GrupoTrabalho)) {
        ui().error(f->mensagem, kCaptionAtencao);
        return std::nullopt;
    }
    // The grid must close: net + withheld = gross.
    std::vector<LinhaRetencao> ret;
    // The grid appears only if something was withheld: a gross of 1000.00 and a net of 900.00
    // leave 100.00 for it to explain. If the lines cannot be had or the grid is not closed,
    // nothing is saved.
    if (p.VL_EMP > p.VALOR) {
        auto linhas = linhasRetencaoDoPagamento(banco_, ctx().UnidadeGestora);
        auto fechadas = linhas ? grade(std::move(*linhas)) : std::nullopt;
        if (!fechadas)
            return std::nullopt;
        ret = *fechadas;
    }
    if (!ui().question(kCaptionSistema, kMsgConfirmarGravacao))
        return std::nullopt;
    // An early look, to answer before any lock is taken; the one that decides is repeated in
    // conferir.
    const int repetidas = int(banco_.value(kSqlParcelaPaga, {{"nemp", p.NEMP}, {"parcela", p.PARCELA}}).asInteger());
    if (repetidas > 0) {
        ui().error(kMsgParcelaJaCadastrada);
        return std::nullopt;
    }
    // Must come before the rows are built, since linhaPagamento copies it into each of them.
    p.TPLANCAMENTO = 1;
    std::vector<pgempenho::LinhaMovimento> linhas{pgempenho::linhaPagamento(p, chave)};
    for (const auto& r : ret) {
        // Starts as a copy of the payment, so the commitment, instalment, date, creditor and bank
        // account agree. VL_EMP stays the payment's gross here too, without being counted twice,
        // because the sums of amounts paid look only at rows with RD = 2.
        pgempenho::LinhaMovimento l = pgempenho::linhaPagamento(p, chave);
        // The prefix of the type decides whether the withholding is budget revenue, OE 1 with a
        // revenue code, or OE 2 without one.
        const bool orcamentaria = r.tipo.startsWith(QLatin1String("R.O."));
        const int conta = r.codigo.toInt();
        l.set("CHAVE", conta);
        l.set("RD", 1);
        l.set("OE", orcamentaria ? 1 : 2);
        // Skips "R.O." and one separator: "R.O. 1234567890" gives "1234567890".
        l.set("CODRECEITA", orcamentaria ? db::Value(r.tipo.mid(5, 10)) : db::Value());
        l.set("DC", QStringLiteral("+"));
        l.set("VALOR", r.valor);
        l.set("RETENCAO", QStringLiteral("S"));
        l.set("TIPO_LAN_REC", 1);
        l.set("HISTORICO", r.descricao + QStringLiteral(" - Redito sobre o pagamento do Empenho Nº ") +
                               pgempenho::zeros(p.NEMP, 7) + QStringLiteral("."));
        // The code does not exist yet, so its place is marked with #COD# and gravarMovimento fills
        // it in on each attempt. Account 12 gives "RO-#COD#.00012".
        l.set("DOC", QStringLiteral("%1-#COD#.%2").arg(orcamentaria ? "RO" : "RE", pgempenho::zeros(conta, 5)));
        l.set("COMPETENCIA_REF", ctx().CompetenciaAtual);
        // From here on, what was copied from the payment but belongs to it alone is emptied:
        // payment documents, bases, invoice and complement.
        l.set("CHEQUE", db::Value());
        l.set("DOC_DEBAUT", db::Value());
        l.set("VIBINSS", db::Value());
        l.set("VIBIRRF", db::Value());
        l.set("VIBRPPS", db::Value());
        l.set("NUMERONF", db::Value());
        l.set("SERIENF", db::Value());
        l.set("DATANF", db::Value());
        l.set("COMPLEMENTO", db::Value());
        linhas.push_back(l);
    }
    // Another workstation may have paid this instalment, or the balance,
    // since the checks above: they are read again under the cash lock, and
    // under the commitment's lock, which liquidations, their reversals and
    // deletes take: none of them can change what covers this payment until
    // it commits.
    auto conferir = [&](db::Transaction& t) {
        travarEmpenho(banco_, p.NEMP, t);
        if (banco_.value(kSqlParcelaPaga, {{"nemp", p.NEMP}, {"parcela", p.PARCELA}}, &t).asInteger() > 0)
            throw RecusaCaixa(kMsgParcelaJaCadastrada);
        // Read through the same transaction, under the lock just taken. A commitment that is no
        // longer found is refused with the balance message.
        const auto agora = situacao(p.NEMP, &t);
        if (!agora || p.VL_EMP > agora->saldoAPagar())
            throw RecusaCaixa(kMsgParcelaMaiorSaldo);
        if (!liquidacaoCobre(p.NEMP, p.VL_EMP, std::nullopt, &t))
            throw RecusaCaixa(kMsgLiquidadoMenorSemData);
        if (!liquidacaoCobre(p.NEMP, p.VL_EMP, p.DATAMOV, &t))
            throw RecusaCaixa(msgLiquidadoMenorAteData(p.DATAMOV));
    };
    int codigo = 0;
    try {
        codigo = pgempenho::gravarMovimento(banco_, linhas, conferir);
    } catch (const RecusaCaixa& e) {
        // The caption is chosen by comparing the text, so the balance refusal keeps the caption it
        // has in the first check.
        ui().error(e.texto(), e.texto() == kMsgParcelaMaiorSaldo ? kCaptionAtencao : kCaptionSistema);
        return std::nullopt;
    } catch (const db::DbError&) {
        ui().error(kMsgErroGravacaoPagamento);
        return std::nullopt;
    }
    // Runs once the payment is stored and goes over the whole table, so it can report older
    // payments as well. Its answer is not used: the code is returned either way.
    conferirRetencoesGravadas(banco_);
    return codigo;
}

} // namespace tavrin
