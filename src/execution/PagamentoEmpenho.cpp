#include "execution/PagamentoEmpenho.h"

#include "core/Contexto.h"
#include "core/Interaction.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Query.h"

namespace tavrin {

namespace {

const QString kSqlContasRetencao = QStringLiteral(R"(
select CODIGO, NREC, SAGRESREC, DESCRICAO from TBPCONTAS
 where RETENCAO <> '0' and CODIGO in (select PCONTAS from TBRETENCAO_UG where UND_GESTORA = :ug)
 order by SAGRESREC)");

const QString kSqlSoma = QStringLiteral("select sum(%1) from %2 where %3 = :nemp%4");

const QString kSqlMaiorCodigo = QStringLiteral(R"(select max(CODIGO) from TBCAIXA)");
// Two stations saving at once queue here: the later one, once the first is
// committed, loses the lock and starts again seeing the first one's code.
const QString kSqlTravarMaiorCodigo =
    QStringLiteral(R"(select first 1 CODIGO from TBCAIXA order by CODIGO desc with lock)");

const QString kSqlInserir = QStringLiteral(R"(
insert into TBCAIXA (ID, CODIGO, CHAVE, CODCONTA, RD, OE, TPLANCAMENTO, DC, NEMP, PARCELA, VL_EMP, VALOR, DATAMOV, MMAA,
                     FORNECEDOR, TPPAGO, DETALHE_FT, FT_EXERCICIO, DOC, CHEQUE, DOC_DEBAUT, COMPLEMENTO, HISTORICO,
                     NUMERONF, SERIENF, DATANF, VIBINSS, VIBIRRF, VIBRPPS, ORIGINALRETIFIC, RETENCAO, OPERADOR,
                     NOME_EMITENTE, DATACAD, ESTORNO_ID, CODRECEITA, TIPO_LAN_REC, COMPETENCIA_REF)
values (:ID, :CODIGO, :CHAVE, :CODCONTA, :RD, :OE, :TPLANCAMENTO, :DC, :NEMP, :PARCELA, :VL_EMP, :VALOR, :DATAMOV, :MMAA,
        :FORNECEDOR, :TPPAGO, :DETALHE_FT, :FT_EXERCICIO, :DOC, :CHEQUE, :DOC_DEBAUT, :COMPLEMENTO, :HISTORICO,
        :NUMERONF, :SERIENF, :DATANF, :VIBINSS, :VIBIRRF, :VIBRPPS, :ORIGINALRETIFIC, :RETENCAO, :OPERADOR,
        :NOME_EMITENTE, :DATACAD, :ESTORNO_ID, :CODRECEITA, :TIPO_LAN_REC, :COMPETENCIA_REF))");

QString zeros(qint64 n, int largura)
{
    return QStringLiteral("%1").arg(n, largura, 10, QLatin1Char('0'));
}
db::Value opcional(const std::optional<Currency>& c)
{
    return c ? db::Value(*c) : db::Value();
}
db::Value textoOuNulo(const QString& s)
{
    return s.isEmpty() ? db::Value() : db::Value(s);
}

bool perdeuCorrida(const db::DbError& err)
{
    return err.hasCode(db::DbError::kUpdateConflict) || err.hasCode(db::DbError::kLockConflict);
}

// A row ready to insert, as bound parameters.
struct LinhaCaixa {
    db::Params p;
    void set(const char* nome, const db::Value& v)
    {
        for (auto& [n, valor] : p)
            if (n == QLatin1String(nome)) {
                valor = v;
                return;
            }
        p.emplace_back(QString::fromLatin1(nome), v);
    }
};

LinhaCaixa linhaPagamento(const Pagamento& pg, int chave)
{
    LinhaCaixa l;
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
    l.set("MMAA", ctx().CompetenciaAtual);
    l.set("FORNECEDOR", pg.FORNECEDOR);
    l.set("TPPAGO", pg.TPPAGO);
    l.set("DETALHE_FT", pg.DETALHE_FT);
    l.set("FT_EXERCICIO", pg.FT_EXERCICIO);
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
    l.set("CODRECEITA", db::Value());
    l.set("TIPO_LAN_REC", db::Value());
    l.set("COMPETENCIA_REF", db::Value());
    return l;
}

} // namespace

QString msgLiquidadoMenorAteData(const QDate& data)
{
    return QStringLiteral("A soma dos valores LIQUIDADOS para este empenho até a data ") +
           data.toString(u"MM/dd/yyyy") + QStringLiteral(" é menor que a soma dos seus pagamentos.") +
           QStringLiteral("\r") +
           QStringLiteral("Por favor faça a LIQUIDAÇÃO deste EMPENHO ou revise a data das liquidações.");
}

std::vector<LinhaRetencao> linhasRetencao(db::Database& banco, const QString& unidadeGestora)
{
    db::Query q(banco);
    q.setSql(kSqlContasRetencao);
    q.bind(QStringLiteral("ug"), unidadeGestora);
    q.open();
    std::vector<LinhaRetencao> linhas;
    for (q.first(); !q.eof(); q.next()) {
        LinhaRetencao l;
        l.codigo = zeros(q.field(QStringLiteral("CODIGO")).asInteger(), 5);
        const QString nrec = q.field(QStringLiteral("NREC")).asString().trimmed();
        l.tipo = !nrec.isEmpty() ? QStringLiteral("R.O.-") + nrec
                                 : QStringLiteral("R.E.-") + q.field(QStringLiteral("SAGRESREC")).asString().trimmed();
        l.descricao = q.field(QStringLiteral("DESCRICAO")).asString();
        linhas.push_back(l);
    }
    return linhas;
}

std::optional<std::vector<LinhaRetencao>> fecharRetencoes(Currency bruto, Currency liquido,
                                                          const std::vector<LinhaRetencao>& linhas)
{
    Currency soma;
    std::vector<LinhaRetencao> saida;
    for (const auto& l : linhas) {
        if (l.valor.isZero() || l.codigo.trimmed().isEmpty() || l.descricao.trimmed().isEmpty())
            continue;
        soma += l.valor;
        saida.push_back(l);
    }
    if (liquido + soma != bruto) {
        ui().error(kMsgSomaRetencoesInvalida);
        return std::nullopt;
    }
    return saida;
}

GravacaoPagamento::GravacaoPagamento(db::Database& banco) : banco_(banco)
{}

int GravacaoPagamento::contaEmpenhosAPagar()
{
    return int(
        banco_.value(QStringLiteral("select first 1 CODIGO from TBPCONTAS where RPEXERCICIO = 'S'")).asInteger());
}

std::optional<SituacaoEmpenho> GravacaoPagamento::situacao(int nemp)
{
    db::Query q(banco_);
    q.setSql(QStringLiteral(R"(
select e.VALOR, e.FORNECEDOR, e.TPEMPENHO,
  (select sum(VALOR) from TBESTORNOEMP where EMPENHO = e.NEMP) ANULADO,
  (select sum(VL_EMP) from TBCAIXA where NEMP = e.NEMP and RD = 2 and OE = 1 and TPLANCAMENTO = 1) PAGO,
  (select sum(VL_EMP) from TBCAIXA where NEMP = e.NEMP and RD = 2 and OE = 1 and TPLANCAMENTO <> 1) ESTORNADO
from TBEMPENHO e where e.NEMP = :nemp and e.MMAA <= :mmaa)"));
    q.bind(QStringLiteral("nemp"), nemp);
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
    return s;
}

bool GravacaoPagamento::liquidacaoCobre(int nemp, Currency bruto, const std::optional<QDate>& ate)
{
    db::Params p{{"nemp", nemp}};
    QString data;
    QString dataMov;
    if (ate) {
        p.emplace_back(QStringLiteral("ate"), *ate);
        data = QStringLiteral(" and DATA <= :ate");
        dataMov = QStringLiteral(" and DATAMOV <= :ate");
    }
    auto soma = [&](const QString& sql) { return banco_.value(sql, p).asCurrency(); };
    const Currency l = soma(kSqlSoma.arg("VALOR", "TBLIQUIDACAO", "EMPENHO", data)) -
                       soma(kSqlSoma.arg("VALOR", "TBESTORNOLIQ", "EMPENHO", data));
    const Currency pg = soma(kSqlSoma.arg("VL_EMP", "TBCAIXA", "NEMP",
                                          QStringLiteral(" and RD = 2 and OE = 1 and TPLANCAMENTO = 1") + dataMov)) -
                        soma(kSqlSoma.arg("VL_EMP", "TBCAIXA", "NEMP",
                                          QStringLiteral(" and RD = 2 and OE = 1 and TPLANCAMENTO = 2") + dataMov));
    return !l.isZero() && l != pg && l >= pg + bruto;
}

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

bool GravacaoPagamento::conferirSaldoBanco(Currency saldoConta, Currency liquido)
{
    const Currency b = saldoConta;
    if (b - liquido >= Currency())
        return true;
    if (ctx().BloquearSaldo != QLatin1String("S")) {
        ui().warning(kMsgSaldoBancoNegativo + (b - liquido).format() + QStringLiteral(")"), kCaptionSistema);
        return true;
    }
    ui().error(kMsgSaldoBancoBloqueado + b.format() + QStringLiteral(")"));
    return false;
}

namespace {

// Writes the rows of one movement under one new CODIGO, in one transaction;
// retried when another station took the code meanwhile.
int gravarMovimento(db::Database& banco, std::vector<LinhaCaixa>& linhas, int& novasTentativas)
{
    constexpr int kMaxTentativas = 5;
    for (int tentativa = 1;; ++tentativa) {
        int codigo = 0;
        try {
            banco.atomically([&](db::Transaction& t) {
                banco.value(kSqlTravarMaiorCodigo, {}, &t);
                codigo = int(banco.value(kSqlMaiorCodigo, {}, &t).asInteger()) + 1;
                int n = 0;
                for (auto& l : linhas) {
                    ++n;
                    l.set("ID", banco.nextValue(QStringLiteral("GEN_SEQ_CAIXA"), &t));
                    l.set("CODIGO", codigo);
                    // Texts that carry the movement code.
                    for (auto& [nome, v] : l.p) {
                        if (nome == QLatin1String("DOC") && v.asString().startsWith(QLatin1String("R")) &&
                            v.asString().contains(QLatin1String("#COD#")))
                            v = v.asString().replace(QLatin1String("#COD#"), zeros(codigo, 6));
                        if (nome == QLatin1String("COMPLEMENTO") && v.asString() == QLatin1String("#SEQ#"))
                            v = zeros(codigo, 5) + zeros(n - 1, 2);
                    }
                    banco.execute(kSqlInserir, l.p, &t);
                }
            });
            return codigo;
        } catch (const db::DbError& err) {
            if (perdeuCorrida(err) && tentativa < kMaxTentativas) {
                ++novasTentativas;
                continue;
            }
            throw;
        }
    }
}

} // namespace

std::optional<int> GravacaoPagamento::gravar(Pagamento& p, const std::vector<LinhaRetencao>& retencoes)
{
    const int chave = contaEmpenhosAPagar();
    const auto s = situacao(p.NEMP);
    bool saldoOk = true;
    if (!s)
        return std::nullopt;
    if (p.VL_EMP > s->saldoAPagar()) {
        ui().error(kMsgParcelaMaiorSaldo, kCaptionAtencao);
        saldoOk = false;
    }
    if (saldoOk) {
        if (!liquidacaoCobre(p.NEMP, p.VL_EMP)) {
            ui().error(kMsgLiquidadoMenorSemData);
            saldoOk = false;
        } else if (!liquidacaoCobre(p.NEMP, p.VL_EMP, p.DATAMOV)) {
            ui().error(msgLiquidadoMenorAteData(p.DATAMOV));
            saldoOk = false;
        }
    }
    if (p.HISTORICO.size() < 50)
        ui().warning(QStringLiteral("O histórico deve conter no mínimo 50 caractéres!"), kCaptionSistema);
    const bool completo = p.VL_EMP > Currency() && p.VALOR <= p.VL_EMP && p.NEMP > 0 && p.PARCELA >= 1 &&
                          p.DATAMOV.isValid() && (!p.CHEQUE.trimmed().isEmpty() || !p.DOC_DEBAUT.trimmed().isEmpty()) &&
                          p.CODCONTA > 0 && !p.FORNECEDOR.isEmpty() && !p.TPPAGO.isEmpty() &&
                          p.HISTORICO.size() >= 50 && saldoOk && !p.DETALHE_FT.isEmpty();
    if (!completo) {
        ui().error(
            QStringLiteral("Campo(s) de preenchimento obrigatório vazio, ou informações invalidas para gravaçõa. "
                           "Por favor preencher os campos corretamente para continuar."));
        return std::nullopt;
    }
    // The grid must close: net + withheld = gross.
    std::vector<LinhaRetencao> ret;
    if (p.VL_EMP > p.VALOR) {
        auto fechadas = fecharRetencoes(p.VL_EMP, p.VALOR, retencoes);
        if (!fechadas)
            return std::nullopt;
        ret = *fechadas;
    }
    if (!ui().question(kCaptionSistema, QStringLiteral("Confirmar a Gravação?")))
        return std::nullopt;
    const int repetidas = int(
        banco_
            .value(QStringLiteral(
                       "select count(*) from TBCAIXA where NEMP = :nemp and PARCELA = :parcela and RD = 2 and OE = 1"),
                   {{"nemp", p.NEMP}, {"parcela", p.PARCELA}})
            .asInteger());
    if (repetidas > 0) {
        ui().error(kMsgParcelaJaCadastrada);
        return std::nullopt;
    }
    p.TPLANCAMENTO = 1;
    std::vector<LinhaCaixa> linhas{linhaPagamento(p, chave)};
    for (const auto& r : ret) {
        LinhaCaixa l = linhaPagamento(p, chave);
        const bool orcamentaria = r.tipo.startsWith(QLatin1String("R.O."));
        const int conta = r.codigo.toInt();
        l.set("CHAVE", conta);
        l.set("RD", 1);
        l.set("OE", orcamentaria ? 1 : 2);
        l.set("CODRECEITA", orcamentaria ? db::Value(r.tipo.mid(5, 10)) : db::Value());
        l.set("DC", QStringLiteral("+"));
        l.set("VALOR", r.valor);
        l.set("RETENCAO", QStringLiteral("S"));
        l.set("TIPO_LAN_REC", 1);
        l.set("HISTORICO", r.descricao + QStringLiteral(" - Redito sobre o pagamento do Empenho Nº ") +
                               zeros(p.NEMP, 7) + QStringLiteral("."));
        l.set("DOC", QStringLiteral("%1-#COD#.%2").arg(orcamentaria ? "RO" : "RE", zeros(conta, 5)));
        l.set("COMPETENCIA_REF", ctx().CompetenciaAtual);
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
    try {
        return gravarMovimento(banco_, linhas, novasTentativas_);
    } catch (const db::DbError&) {
        ui().error(kMsgErroGravacaoPagamento);
        return std::nullopt;
    }
}

std::optional<int> GravacaoPagamento::estornar(int nemp, int parcela, const QDate& data, const QString& historico)
{
    const auto s = situacao(nemp);
    if (!s)
        return std::nullopt;
    const db::Params chaveParcela{{"nemp", nemp}, {"parcela", parcela}};
    if (banco_
            .value(QStringLiteral("select count(*) from TBCAIXA where NEMP = :nemp and PARCELA = :parcela and RD = 2 "
                                  "and OE = 1 and TPLANCAMENTO = 2"),
                   chaveParcela)
            .asInteger() > 0) {
        ui().error(QStringLiteral("Esta parcela já foi estornada."));
        return std::nullopt;
    }
    db::Query q(banco_);
    q.setSql(QStringLiteral("select * from TBCAIXA where NEMP = :nemp and PARCELA = :parcela and RD = 2 and OE = 1 "
                            "and TPLANCAMENTO = 1"));
    q.bind(chaveParcela);
    q.open();
    if (q.isEmpty()) {
        ui().error(QStringLiteral("Esta parcela não foi localidazada no sistema."));
        return std::nullopt;
    }
    auto f = [&q](const char* c) { return q.field(QString::fromLatin1(c)); };
    Pagamento e;
    e.NEMP = nemp;
    e.PARCELA = parcela;
    e.TPLANCAMENTO = 2;
    e.CODCONTA = int(f("CODCONTA").asInteger());
    e.TPPAGO = f("TPPAGO").asString();
    e.DETALHE_FT = f("DETALHE_FT").asString();
    e.CHEQUE = f("CHEQUE").asString();
    e.DOC_DEBAUT = f("DOC_DEBAUT").asString();
    e.FORNECEDOR = f("FORNECEDOR").asString();
    for (auto [col, alvo] : {std::pair{"VIBINSS", &e.VIBINSS}, {"VIBIRRF", &e.VIBIRRF}, {"VIBRPPS", &e.VIBRPPS}})
        if (!f(col).isNull())
            *alvo = f(col).asCurrency();
    e.ESTORNO_ID = int(f("ID").asInteger());
    const int codigoPagamento = int(f("CODIGO").asInteger());
    const QDate dataPagamento = f("DATAMOV").asDate();
    e.VL_EMP = f("VL_EMP").asCurrency();
    const Currency saldo = s->saldoEstorno();
    if (e.VL_EMP > saldo) {
        if (saldo <= Currency()) {
            ui().error(QStringLiteral("O valor do estorno deve ser maior que R$ 0,00"));
            return std::nullopt;
        }
        ui().error(QStringLiteral("Valor do estorno não pode ser maior que a soma das parcelas pagas."),
                   kCaptionAtencao);
        e.VL_EMP = saldo;
    }
    e.VALOR = e.VL_EMP;
    e.DATAMOV = data;
    if (data < dataPagamento) {
        ui().error(
            QStringLiteral("A data do estorno deve ser maior ou igual que a data do pagamento.\rData do Pagamento: ") +
            dataPagamento.toString(u"dd/MM/yyyy"));
        e.DATAMOV = dataPagamento;
    }
    e.HISTORICO = historico;
    if (historico.size() < 50) {
        ui().warning(QStringLiteral("O histórico deve conter no mínimo 50 caractéres!"), kCaptionSistema);
        ui().error(
            QStringLiteral("Campo(s) de preenchimento obrigatório vazio, ou informações invalidas para gravaçõa. "
                           "Por favor preencher os campos corretamente para continuar."));
        return std::nullopt;
    }
    if (!ui().question(kCaptionSistema, QStringLiteral("Confirmar a Gravação?")))
        return std::nullopt;

    std::vector<LinhaCaixa> linhas{linhaPagamento(e, contaEmpenhosAPagar())};
    db::Query r(banco_);
    r.setSql(
        QStringLiteral("select * from TBCAIXA where CODIGO = :codigo and RD = 1 and TPLANCAMENTO = 1 order by OE, ID"));
    r.bind(QStringLiteral("codigo"), codigoPagamento);
    r.open();
    for (r.first(); !r.eof(); r.next()) {
        auto g = [&r](const char* c) { return r.field(QString::fromLatin1(c)); };
        LinhaCaixa l = linhaPagamento(e, 0);
        for (const char* c : {"CODCONTA", "CHAVE", "RD", "OE", "DC", "VALOR", "VL_EMP", "TPPAGO", "FORNECEDOR",
                              "PARCELA", "NEMP", "FT_EXERCICIO", "DETALHE_FT"})
            l.set(c, g(c));
        const bool orcamentaria = g("OE").asInteger() == 1;
        l.set("CODRECEITA", orcamentaria ? g("CODRECEITA") : db::Value());
        l.set("TPLANCAMENTO", 2);
        l.set("ESTORNO_ID", g("ID"));
        l.set("RETENCAO", QStringLiteral("N"));
        l.set("TIPO_LAN_REC", 1);
        l.set("ORIGINALRETIFIC", 1);
        l.set("COMPETENCIA_REF", ctx().CompetenciaAtual);
        l.set("COMPLEMENTO", QStringLiteral("#SEQ#"));
        l.set("HISTORICO", QStringLiteral("ESTORNO DE RECEITA DE RETENÇÃO DO EMPENHO: ") + zeros(nemp, 7) +
                               QStringLiteral(" - PARCELA: ") + zeros(parcela, 2) +
                               QStringLiteral(", PELO MOTIVO DE ESTORNO DO PAGAMENTO DO MESMO."));
        l.set("DOC", QStringLiteral("%1-#COD#.%2").arg(orcamentaria ? "RO" : "RE", zeros(g("CHAVE").asInteger(), 5)));
        for (const char* c : {"CHEQUE", "DOC_DEBAUT", "VIBINSS", "VIBIRRF", "VIBRPPS", "NUMERONF", "SERIENF", "DATANF"})
            l.set(c, db::Value());
        linhas.push_back(l);
    }
    std::optional<int> codigo;
    try {
        codigo = gravarMovimento(banco_, linhas, novasTentativas_);
    } catch (const db::DbError&) {
        ui().error(kMsgErroGravacaoPagamento);
        return std::nullopt;
    }
    if (linhas.size() > 1)
        ui().info(kMsgRetencoesEstornadas);
    return codigo;
}

bool GravacaoPagamento::excluir(int id, bool modoPagamento)
{
    db::Query q(banco_);
    q.setSql(QStringLiteral("select * from TBCAIXA where ID = :id"));
    q.bind(QStringLiteral("id"), id);
    q.open();
    if (q.isEmpty()) {
        ui().error(kMsgExcluirTce);
        return false;
    }
    auto f = [&q](const char* c) { return q.field(QString::fromLatin1(c)); };
    const QDate envio = QDate::fromString(ctx().DataEnvioTCE, u"dd/MM/yyyy");
    if (envio.isValid() && f("DATAMOV").asDate() <= envio) {
        ui().error(kMsgExcluirTce);
        return false;
    }
    const QString cadastro = f("DATACAD").asDate().toString(u"dd/MM/yyyy");
    if (cadastro != ctx().DataSessao) {
        ui().error(QStringLiteral(
                       "Esse registro não pode ser excluído. \rSó é permitido a exclusão dos registros feitos em ") +
                   ctx().DataSessao + QStringLiteral("."));
        return false;
    }
    if (!ui().question(kCaptionSistema, kMsgConfirmarDelecao))
        return false;
    const int nemp = int(f("NEMP").asInteger());
    const int codigo = int(f("CODIGO").asInteger());
    const int parcela = int(f("PARCELA").asInteger());
    // A reversed instalment keeps its payment; said before the amounts,
    // which a full reversal would otherwise always refuse first.
    if (modoPagamento &&
        banco_.value(QStringLiteral("select count(*) from TBCAIXA where RD = 2 and OE = 1 and TPLANCAMENTO = 2 "
                                    "and NEMP = :nemp and PARCELA = :parcela"),
                     {{"nemp", nemp}, {"parcela", parcela}})
                .asInteger() > 0) {
        ui().error(kMsgExcluirComEstorno);
        return false;
    }
    const Currency g = f("VL_EMP").asCurrency();
    const db::Params p{{"nemp", nemp}};
    auto soma = [&](const QString& sql) { return banco_.value(sql, p).asCurrency(); };
    const Currency liquidado = soma(kSqlSoma.arg("VALOR", "TBLIQUIDACAO", "EMPENHO", QString())) -
                               soma(kSqlSoma.arg("VALOR", "TBESTORNOLIQ", "EMPENHO", QString()));
    const Currency pago =
        soma(kSqlSoma.arg("VL_EMP", "TBCAIXA", "NEMP", " and RD = 2 and OE = 1 and TPLANCAMENTO = 1"));
    const Currency estornado =
        soma(kSqlSoma.arg("VL_EMP", "TBCAIXA", "NEMP", " and RD = 2 and OE = 1 and TPLANCAMENTO = 2"));
    if (f("TPLANCAMENTO").asInteger() == 2) {
        if (liquidado < pago - estornado + g) {
            ui().error(kMsgExcluirPagoMaiorLiquidado);
            return false;
        }
    } else if (pago - estornado - g < Currency()) {
        ui().error(kMsgExcluirPagoNegativo);
        return false;
    }
    banco_.execute(QStringLiteral("delete from TBCAIXA where CODIGO = :codigo"), {{"codigo", codigo}});
    ui().info(kMsgPagamentoExcluido);
    return true;
}

} // namespace tavrin
