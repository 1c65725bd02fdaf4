#include "execution/PagamentoEmpenho.h"

#include "core/CamposGravacao.h"
#include "core/Mensagens.h"
#include "core/Contexto.h"
#include "core/Funcoes.h"
#include "core/Interaction.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "execution/Liquidacao.h"
#include "treasury/FormularioCaixa.h"
#include "treasury/LancamentoCaixa.h"

#include <map>

namespace tavrin {

namespace {

const QString kSqlSoma = QStringLiteral("select sum(%1) from %2 where %3 = :nemp%4");

const QString kSqlInserirPagamento = QStringLiteral(R"(
insert into TBCAIXA (ID, CODIGO, CHAVE, CODCONTA, RD, OE, TPLANCAMENTO, DC, NEMP, PARCELA, VL_EMP, VALOR, DATAMOV, MMAA,
                     FORNECEDOR, TPPAGO, DETALHE_FT, FT_EXERCICIO, DOC, CHEQUE, DOC_DEBAUT, COMPLEMENTO, HISTORICO,
                     NUMERONF, SERIENF, DATANF, VIBINSS, VIBIRRF, VIBRPPS, ORIGINALRETIFIC, RETENCAO, OPERADOR,
                     NOME_EMITENTE, DATACAD, ESTORNO_ID, CODRECEITA, TIPO_LAN_REC, COMPETENCIA_REF)
values (:ID, :CODIGO, :CHAVE, :CODCONTA, :RD, :OE, :TPLANCAMENTO, :DC, :NEMP, :PARCELA, :VL_EMP, :VALOR, :DATAMOV, :MMAA,
        :FORNECEDOR, :TPPAGO, :DETALHE_FT, :FT_EXERCICIO, :DOC, :CHEQUE, :DOC_DEBAUT, :COMPLEMENTO, :HISTORICO,
        :NUMERONF, :SERIENF, :DATANF, :VIBINSS, :VIBIRRF, :VIBRPPS, :ORIGINALRETIFIC, :RETENCAO, :OPERADOR,
        :NOME_EMITENTE, :DATACAD, :ESTORNO_ID, :CODRECEITA, :TIPO_LAN_REC, :COMPETENCIA_REF))");

const QString kSqlParcelaPaga =
    QStringLiteral(R"(select count(*) from TBCAIXA where NEMP = :nemp and PARCELA = :parcela and RD = 2 and OE = 1)");
const QString kSqlParcelaEstornada = QStringLiteral(R"(
select count(*) from TBCAIXA where NEMP = :nemp and PARCELA = :parcela and RD = 2 and OE = 1 and TPLANCAMENTO = 2)");
const QString kMsgParcelaJaEstornada = QStringLiteral("Esta parcela já foi estornada.");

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

// A row ready to insert, as bound parameters.
struct LinhaMovimento {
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
    db::Value get(const char* nome) const
    {
        for (const auto& [n, valor] : p)
            if (n == QLatin1String(nome))
                return valor;
        return {};
    }
};

LinhaMovimento linhaPagamento(const Pagamento& pg, int chave)
{
    LinhaMovimento l;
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

// The payment's history by its save rule; the warning when it is short.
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

} // namespace

QString msgCampoVazioPagamento(const QString& campo)
{
    return QStringLiteral("O campo \"") + campo +
           QStringLiteral("\" está vazio ou inválido. Por favor preencha-o para gravar o pagamento.");
}

std::optional<QString> campoVazioPagamento(const Pagamento& p)
{
    const std::pair<bool, const char*> campos[] = {
        {p.NEMP > 0, "Número"},
        {p.PARCELA >= 1, "Parcela"},
        {p.CODCONTA > 0, "Conta"},
        {!p.TPPAGO.trimmed().isEmpty(), "FT Recurso"},
        {p.VL_EMP > Currency(), "Valor Bruto R$"},
        {p.DATAMOV.isValid(), "Data"},
        {!p.DETALHE_FT.isEmpty(), "Detalhe FT"},
        {!p.DOC_DEBAUT.trimmed().isEmpty() || !p.CHEQUE.trimmed().isEmpty(), "Cheque ou Deb. Automatico"},
    };
    for (const auto& [preenchido, campo] : campos)
        if (!preenchido)
            return QString::fromUtf8(campo);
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

int GravacaoPagamento::contaEmpenhosAPagar()
{
    return int(
        banco_.value(QStringLiteral("select first 1 CODIGO from TBPCONTAS where RPEXERCICIO = 'S'")).asInteger());
}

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
    s.liquidado = q.field(QStringLiteral("LIQUIDADO")).asCurrency() -
                  q.field(QStringLiteral("LIQUIDACAO_ESTORNADA")).asCurrency();
    s.ultimaParcela = int(q.field(QStringLiteral("ULTIMA_PARCELA")).asInteger());
    return s;
}

bool GravacaoPagamento::liquidacaoCobre(int nemp, Currency bruto, const std::optional<QDate>& ate, db::Transaction* t)
{
    db::Params p{{"nemp", nemp}};
    QString data;
    QString dataMov;
    if (ate) {
        p.emplace_back(QStringLiteral("ate"), *ate);
        data = QStringLiteral(" and DATA <= :ate");
        dataMov = QStringLiteral(" and DATAMOV <= :ate");
    }
    auto soma = [&](const QString& sql) { return banco_.value(sql, p, t).asCurrency(); };
    const Currency l = soma(kSqlSoma.arg("VALOR", "TBLIQUIDACAO", "EMPENHO", data)) -
                       soma(kSqlSoma.arg("VALOR", "TBESTORNOLIQ", "EMPENHO", data));
    const Currency pg = soma(kSqlSoma.arg("VL_EMP", "TBCAIXA", "NEMP",
                                          QStringLiteral(" and RD = 2 and OE = 1 and TPLANCAMENTO = 1") + dataMov)) -
                        soma(kSqlSoma.arg("VL_EMP", "TBCAIXA", "NEMP",
                                          QStringLiteral(" and RD = 2 and OE = 1 and TPLANCAMENTO = 2") + dataMov));
    return !l.isZero() && l != pg && l >= pg + bruto;
}

bool SituacaoEmpenho::temBaseSefip() const
{
    const QString natureza = ndesp.left(6);
    return natureza == u"339036" || natureza == u"339092" || natureza == u"449051";
}

bool GravacaoPagamento::conferirData(int nemp, const QDate& data, const QDate& hoje)
{
    const QString competencia = checarDataCompetencia(data, ctx().CompetenciaAtual);
    if (!competencia.isEmpty()) {
        ui().error(competencia);
        return false;
    }
    const QString texto = data.toString(u"dd/MM/yyyy");
    bool ok = true;
    const QDate processamento = QDate::fromString(ctx().DataProcessamento, u"dd/MM/yyyy");
    if (processamento.isValid() && data < processamento) {
        ui().warning(QStringLiteral("A data da despesa ") + texto +
                         QStringLiteral(" é inferior a data de processamento, ") + ctx().DataProcessamento,
                     kCaptionSistema);
        ok = false;
    }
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
    return conferirSaldoContra(saldoConta, liquido, ctx().BloquearSaldo);
}

namespace {

void vincularReceitaRetida(db::Database& banco, db::Transaction& t, LinhaMovimento& l)
{
    l.set("TPPAGO",
          vincularRetencaoReceita(banco, t, int(l.get("CODCONTA").asInteger()),
                                  l.get("CODRECEITA").asString().trimmed(), l.get("TPPAGO").asString().trimmed()));
}

// Writes the rows of one movement under one new CODIGO, in one transaction.
// The code comes from the cash frame's numbering, the one every cash save
// takes, so a payment and any other cash entry saved at once never share it.
// `conferir` runs under that lock, before any row is written: what it reads
// (instalments, balances) cannot change until the commit; it refuses by
// throwing RecusaCaixa.
int gravarMovimento(db::Database& banco, const std::vector<LinhaMovimento>& modelo,
                    const std::function<void(db::Transaction&)>& conferir)
{
    int codigo = 0;
    executarSerializadoCaixa(banco, [&](db::Transaction& t) {
        // Each attempt starts again from the rows as built: the texts that
        // carry the code are filled with the code of this attempt.
        std::vector<LinhaMovimento> linhas = modelo;
        codigo = proximoCodigoCaixa(banco, t);
        conferir(t);
        int n = 0;
        for (auto& l : linhas) {
            ++n;
            l.set("ID", banco.nextValue(QStringLiteral("GEN_SEQ_CAIXA"), &t));
            l.set("CODIGO", codigo);
            const QString doc = l.get("DOC").asString();
            if (doc.contains(QLatin1String("#COD#")))
                l.set("DOC", QString(doc).replace(QLatin1String("#COD#"), zeros(codigo, 6)));
            if (l.get("COMPLEMENTO").asString() == QLatin1String("#SEQ#"))
                l.set("COMPLEMENTO", zeros(codigo, 5) + zeros(n - 1, 2));
            if (l.get("RD").asInteger() == 1 && l.get("OE").asInteger() == 1 &&
                l.get("RETENCAO").asString() == QLatin1String("S"))
                vincularReceitaRetida(banco, t, l);
            if (const auto falha = regras::conferirLinhaCaixa(banco, &t, l.p, ctx().GrupoTrabalho))
                throw RecusaCaixa(falha->mensagem);
            banco.execute(kSqlInserirPagamento, l.p, &t);
        }
    });
    return codigo;
}

} // namespace

std::optional<int> GravacaoPagamento::gravar(Pagamento& p, const std::vector<LinhaRetencao>& retencoes)
{
    return gravar(p, [&retencoes, &p](const std::vector<LinhaRetencao>&) {
        return fecharRetencoes(p.VL_EMP, p.VALOR, retencoes);
    });
}

bool GravacaoPagamento::conferirNotaFiscal(Pagamento& p, const SituacaoEmpenho& s)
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
    if (ExigeNotaFiscal(s.ndesp.mid(4, 2), s.subelemento) && s.tpMeta != u"8" &&
        (p.NUMERONF.trimmed().size() < 2 || !p.DATANF.isValid() || p.SERIENF.trimmed().isEmpty())) {
        ui().error(kMsgNotaPagamentoObrigatoria, kCaptionAtencao);
        ok = false;
    }
    const LinhaMovimento linha = linhaPagamento(p, 0);
    const regras::ContextoRegra contexto{banco_};
    for (const char* regra : {"caixa.nota-na-competencia", "caixa.ano-da-nota"})
        if (const auto f =
                regras::conferirRegraTesouraria(QString::fromLatin1(regra), contexto, regras::LinhaRegra(linha.p))) {
            ui().warning(f->mensagem, kCaptionSistema);
            p.DATANF = {};
            return false;
        }
    return ok;
}

std::optional<int> GravacaoPagamento::gravar(Pagamento& p, const GradeRetencoes& grade)
{
    if (const auto vazio = campoVazioPagamento(p)) {
        ui().error(msgCampoVazioPagamento(*vazio), kCaptionAtencao);
        return std::nullopt;
    }
    const int chave = contaEmpenhosAPagar();
    const auto s = situacao(p.NEMP);
    if (!s) {
        ui().error(kMsgEmpenhoNaoCadastrado, kCaptionAtencao);
        return std::nullopt;
    }
    const bool notaOk = conferirNotaFiscal(p, *s);
    if (p.PARCELA > 1 && s->tipo.trimmed() == u"1")
        ui().warning(QStringLiteral("De acordo com a lei o EMPENHO (tipo 1 - Ordinário) não pode ser pago com mais de "
                                    "uma parcela."),
                     kCaptionAtencao);
    bool saldoOk = true;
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
    // The date and the amounts as leaving their fields checks them.
    const bool dataOk = !p.DATAMOV.isValid() || conferirData(p.NEMP, p.DATAMOV);
    bool centavosOk = valorEmCentavos(p.VL_EMP) && valorEmCentavos(p.VALOR);
    for (const auto& v : {p.VIBINSS, p.VIBIRRF, p.VIBRPPS})
        centavosOk = centavosOk && (!v || valorEmCentavos(*v));
    if (!centavosOk)
        ui().error(kMsgValorCasasDecimais);
    const bool historicoOk = historicoAceito(banco_, p);
    const bool completo =
        dataOk && centavosOk && p.VL_EMP > Currency() && p.VALOR <= p.VL_EMP && p.NEMP > 0 && p.PARCELA >= 1 &&
        p.DATAMOV.isValid() && (!p.CHEQUE.trimmed().isEmpty() || !p.DOC_DEBAUT.trimmed().isEmpty()) && p.CODCONTA > 0 &&
        !p.FORNECEDOR.isEmpty() && !p.TPPAGO.isEmpty() && historicoOk && saldoOk && notaOk && !p.DETALHE_FT.isEmpty();
    if (!completo) {
        ui().error(kMsgCamposObrigatorios);
        return std::nullopt;
    }
    // The rest of the rules of a cash row (the bank account of the work
    // group among them) before the grid and the question.
    if (const auto f = regras::conferirLinhaCaixa(banco_, nullptr, linhaPagamento(p, chave).p, ctx().GrupoTrabalho)) {
        ui().error(f->mensagem, kCaptionAtencao);
        return std::nullopt;
    }
    // The grid must close: net + withheld = gross.
    std::vector<LinhaRetencao> ret;
    if (p.VL_EMP > p.VALOR) {
        auto linhas = linhasRetencaoDoPagamento(banco_, ctx().UnidadeGestora);
        auto fechadas = linhas ? grade(std::move(*linhas)) : std::nullopt;
        if (!fechadas)
            return std::nullopt;
        ret = *fechadas;
    }
    if (!ui().question(kCaptionSistema, kMsgConfirmarGravacao))
        return std::nullopt;
    const int repetidas = int(banco_.value(kSqlParcelaPaga, {{"nemp", p.NEMP}, {"parcela", p.PARCELA}}).asInteger());
    if (repetidas > 0) {
        ui().error(kMsgParcelaJaCadastrada);
        return std::nullopt;
    }
    p.TPLANCAMENTO = 1;
    std::vector<LinhaMovimento> linhas{linhaPagamento(p, chave)};
    for (const auto& r : ret) {
        LinhaMovimento l = linhaPagamento(p, chave);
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
    // Another workstation may have paid this instalment, or the balance,
    // since the checks above: they are read again under the cash lock, and
    // under the commitment's lock, which liquidations, their reversals and
    // deletes take: none of them can change what covers this payment until
    // it commits.
    auto conferir = [&](db::Transaction& t) {
        travarEmpenho(banco_, p.NEMP, t);
        if (banco_.value(kSqlParcelaPaga, {{"nemp", p.NEMP}, {"parcela", p.PARCELA}}, &t).asInteger() > 0)
            throw RecusaCaixa(kMsgParcelaJaCadastrada);
        const auto agora = situacao(p.NEMP, &t);
        if (!agora || p.VL_EMP > agora->saldoAPagar())
            throw RecusaCaixa(kMsgParcelaMaiorSaldo);
        if (!liquidacaoCobre(p.NEMP, p.VL_EMP, std::nullopt, &t))
            throw RecusaCaixa(kMsgLiquidadoMenorSemData);
        if (!liquidacaoCobre(p.NEMP, p.VL_EMP, p.DATAMOV, &t))
            throw RecusaCaixa(msgLiquidadoMenorAteData(p.DATAMOV));
        // A blocked balance holds against another debit saved meanwhile.
        exigirSaldoDebito(banco_, t, p.CODCONTA, p.VALOR, ctx().CompetenciaAtual.mid(2, 4).toInt(),
                          ctx().BloquearSaldo);
    };
    int codigo = 0;
    try {
        codigo = gravarMovimento(banco_, linhas, conferir);
    } catch (const RecusaCaixa& e) {
        ui().error(e.texto(), e.texto() == kMsgParcelaMaiorSaldo ? kCaptionAtencao : kCaptionSistema);
        return std::nullopt;
    } catch (const db::DbError&) {
        ui().error(kMsgErroGravacaoPagamento);
        return std::nullopt;
    }
    conferirRetencoesGravadas(banco_);
    return codigo;
}

std::optional<ParcelaEstorno> GravacaoPagamento::parcelaParaEstorno(int nemp, int parcela)
{
    const auto s = situacao(nemp);
    if (!s) {
        ui().error(kMsgEmpenhoNaoCadastrado, kCaptionAtencao);
        return std::nullopt;
    }
    const db::Params chaveParcela{{"nemp", nemp}, {"parcela", parcela}};
    if (banco_.value(kSqlParcelaEstornada, chaveParcela).asInteger() > 0) {
        ui().error(kMsgParcelaJaEstornada);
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
    ParcelaEstorno r;
    Pagamento& e = r.estorno;
    e.NEMP = nemp;
    e.PARCELA = parcela;
    e.TPLANCAMENTO = 2;
    e.CODCONTA = int(f("CODCONTA").asInteger());
    e.TPPAGO = f("TPPAGO").asString().trimmed();
    e.DETALHE_FT = f("DETALHE_FT").asString().trimmed();
    e.CHEQUE = f("CHEQUE").asString().trimmed();
    e.DOC_DEBAUT = f("DOC_DEBAUT").asString().trimmed();
    e.FORNECEDOR = f("FORNECEDOR").asString().trimmed();
    e.DOC = QStringLiteral("NE: %1-%2").arg(zeros(nemp, 7), zeros(parcela, 2));
    for (auto [col, alvo] : {std::pair{"VIBINSS", &e.VIBINSS}, {"VIBIRRF", &e.VIBIRRF}, {"VIBRPPS", &e.VIBRPPS}})
        if (!f(col).isNull())
            *alvo = f(col).asCurrency();
    e.ESTORNO_ID = int(f("ID").asInteger());
    r.codigoPagamento = int(f("CODIGO").asInteger());
    r.dataPagamento = f("DATAMOV").asDate();
    e.DATAMOV = r.dataPagamento;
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
    return r;
}

std::optional<int> GravacaoPagamento::estornar(int nemp, int parcela, const QDate& data, const QString& historico)
{
    auto parcelaEstorno = parcelaParaEstorno(nemp, parcela);
    if (!parcelaEstorno)
        return std::nullopt;
    Pagamento& e = parcelaEstorno->estorno;
    const int codigoPagamento = parcelaEstorno->codigoPagamento;
    const QDate dataPagamento = parcelaEstorno->dataPagamento;
    e.VALOR = e.VL_EMP;
    e.DATAMOV = data;
    if (data < dataPagamento) {
        ui().error(
            QStringLiteral("A data do estorno deve ser maior ou igual que a data do pagamento.\rData do Pagamento: ") +
            dataPagamento.toString(u"dd/MM/yyyy"));
        e.DATAMOV = dataPagamento;
    }
    e.HISTORICO = historico;
    if (!historicoAceito(banco_, e)) {
        ui().error(
            QStringLiteral("Campo(s) de preenchimento obrigatório vazio, ou informações invalidas para gravaçõa. "
                           "Por favor preencher os campos corretamente para continuar."));
        return std::nullopt;
    }
    if (!ui().question(kCaptionSistema, kMsgConfirmarGravacao))
        return std::nullopt;

    std::vector<LinhaMovimento> linhas{linhaPagamento(e, contaEmpenhosAPagar())};
    db::Query r(banco_);
    r.setSql(
        QStringLiteral("select * from TBCAIXA where CODIGO = :codigo and RD = 1 and TPLANCAMENTO = 1 order by OE, ID"));
    r.bind(QStringLiteral("codigo"), codigoPagamento);
    r.open();
    for (r.first(); !r.eof(); r.next()) {
        auto g = [&r](const char* c) { return r.field(QString::fromLatin1(c)); };
        LinhaMovimento l = linhaPagamento(e, 0);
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
    // A reversal of the same instalment saved meanwhile elsewhere: read
    // again under the cash lock and the commitment's lock.
    auto conferir = [&](db::Transaction& t) {
        travarEmpenho(banco_, nemp, t);
        if (banco_.value(kSqlParcelaEstornada, {{"nemp", nemp}, {"parcela", parcela}}, &t).asInteger() > 0)
            throw RecusaCaixa(kMsgParcelaJaEstornada);
        const auto agora = situacao(nemp, &t);
        if (!agora || e.VL_EMP > agora->saldoEstorno())
            throw RecusaCaixa(kMsgParcelaMaiorSaldo);
    };
    std::optional<int> codigo;
    try {
        codigo = gravarMovimento(banco_, linhas, conferir);
    } catch (const RecusaCaixa& erro) {
        ui().error(erro.texto(), erro.texto() == kMsgParcelaMaiorSaldo ? kCaptionAtencao : kCaptionSistema);
        return std::nullopt;
    } catch (const db::DbError&) {
        ui().error(kMsgErroGravacaoPagamento);
        return std::nullopt;
    }
    if (linhas.size() > 1)
        ui().info(kMsgRetencoesEstornadas);
    conferirRetencoesGravadas(banco_);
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
    if (!ui().question(kCaptionSistema, kMsgConfirmarDelecaoPagamento))
        return false;
    const int nemp = int(f("NEMP").asInteger());
    const int codigo = int(f("CODIGO").asInteger());
    const int parcela = int(f("PARCELA").asInteger());
    const Currency g = f("VL_EMP").asCurrency();
    const bool estorno = f("TPLANCAMENTO").asInteger() == 2;
    // Read and deleted under the cash lock: a reversal or payment of the
    // commitment saved meanwhile on another workstation is seen here.
    try {
        executarSerializadoCaixa(banco_, [&](db::Transaction& t) {
            proximoCodigoCaixa(banco_, t);
            travarEmpenho(banco_, nemp, t);
            // A reversed instalment keeps its payment; said before the
            // amounts, which a full reversal would otherwise always refuse
            // first.
            if (modoPagamento &&
                banco_.value(kSqlParcelaEstornada, {{"nemp", nemp}, {"parcela", parcela}}, &t).asInteger() > 0)
                throw RecusaCaixa(kMsgExcluirComEstorno);
            const db::Params p{{"nemp", nemp}};
            auto soma = [&](const QString& sql) { return banco_.value(sql, p, &t).asCurrency(); };
            const Currency liquidado = soma(kSqlSoma.arg("VALOR", "TBLIQUIDACAO", "EMPENHO", QString())) -
                                       soma(kSqlSoma.arg("VALOR", "TBESTORNOLIQ", "EMPENHO", QString()));
            const Currency pago =
                soma(kSqlSoma.arg("VL_EMP", "TBCAIXA", "NEMP", " and RD = 2 and OE = 1 and TPLANCAMENTO = 1"));
            const Currency estornado =
                soma(kSqlSoma.arg("VL_EMP", "TBCAIXA", "NEMP", " and RD = 2 and OE = 1 and TPLANCAMENTO = 2"));
            if (estorno) {
                if (liquidado < pago - estornado + g)
                    throw RecusaCaixa(kMsgExcluirPagoMaiorLiquidado);
            } else if (pago - estornado - g < Currency()) {
                throw RecusaCaixa(kMsgExcluirPagoNegativo);
            }
            banco_.execute(QStringLiteral("delete from TBCAIXA where CODIGO = :codigo"), {{"codigo", codigo}}, &t);
        });
    } catch (const RecusaCaixa& e) {
        ui().error(e.texto());
        return false;
    }
    ui().info(kMsgPagamentoExcluido);
    return true;
}

std::optional<Pagamento> GravacaoPagamento::abrirAlteracao(int id)
{
    db::Query q(banco_);
    q.setSql(QStringLiteral("select * from TBCAIXA where ID = :id"));
    q.bind(QStringLiteral("id"), id);
    q.open();
    const QDate envio = QDate::fromString(ctx().DataEnvioTCE, u"dd/MM/yyyy");
    if (q.isEmpty() || (envio.isValid() && q.field(QStringLiteral("DATAMOV")).asDate() <= envio)) {
        ui().warning(kMsgAlteracaoTce, kCaptionSistema);
        return std::nullopt;
    }
    auto f = [&q](const char* c) { return q.field(QString::fromLatin1(c)); };
    if (f("RD").asInteger() != 2 || f("OE").asInteger() != 1) {
        ui().error(kMsgEdicaoRetencao);
        return std::nullopt;
    }
    Pagamento p;
    p.ID = id;
    p.CODIGO = int(f("CODIGO").asInteger());
    p.NEMP = int(f("NEMP").asInteger());
    p.PARCELA = int(f("PARCELA").asInteger());
    p.CODCONTA = int(f("CODCONTA").asInteger());
    p.TPLANCAMENTO = int(f("TPLANCAMENTO").asInteger());
    p.ORIGINALRETIFIC = f("ORIGINALRETIFIC").isNull() ? 1 : int(f("ORIGINALRETIFIC").asInteger());
    p.FT_EXERCICIO = f("FT_EXERCICIO").isNull() ? 1 : int(f("FT_EXERCICIO").asInteger());
    p.TPPAGO = f("TPPAGO").asString().trimmed();
    p.DETALHE_FT = f("DETALHE_FT").asString().trimmed();
    p.FORNECEDOR = f("FORNECEDOR").asString().trimmed();
    p.CHEQUE = f("CHEQUE").asString().trimmed();
    p.DOC_DEBAUT = f("DOC_DEBAUT").asString().trimmed();
    p.DOC = f("DOC").asString().trimmed();
    p.COMPLEMENTO = f("COMPLEMENTO").asString().trimmed();
    p.HISTORICO = f("HISTORICO").asString();
    p.NUMERONF = f("NUMERONF").asString().trimmed();
    p.SERIENF = f("SERIENF").asString().trimmed();
    p.DATANF = f("DATANF").asDate();
    p.DATAMOV = f("DATAMOV").asDate();
    p.VL_EMP = f("VL_EMP").asCurrency();
    p.VALOR = f("VALOR").asCurrency();
    for (auto [col, alvo] : {std::pair{"VIBINSS", &p.VIBINSS}, {"VIBIRRF", &p.VIBIRRF}, {"VIBRPPS", &p.VIBRPPS}})
        if (!f(col).isNull())
            *alvo = f(col).asCurrency();
    if (!f("ESTORNO_ID").isNull())
        p.ESTORNO_ID = int(f("ESTORNO_ID").asInteger());
    return p;
}

bool GravacaoPagamento::alterar(Pagamento& p)
{
    // What the alteration may not change is read back from the stored row.
    auto guardado = abrirAlteracao(p.ID);
    if (!guardado)
        return false;
    const auto s = situacao(guardado->NEMP);
    if (!s) {
        ui().error(kMsgEmpenhoNaoCadastrado, kCaptionAtencao);
        return false;
    }
    const bool notaOk = conferirNotaFiscal(p, *s);
    const bool historicoOk = historicoAceito(banco_, p);
    const bool completo = (!p.CHEQUE.trimmed().isEmpty() || !p.DOC_DEBAUT.trimmed().isEmpty()) && historicoOk &&
                          notaOk && !p.DETALHE_FT.isEmpty();
    if (!completo) {
        ui().error(kMsgCamposObrigatorios);
        return false;
    }
    if (!ui().question(kCaptionSistema, kMsgConfirmarGravacao))
        return false;
    try {
        banco_.atomically([&](db::Transaction& t) {
            banco_.execute(QStringLiteral(R"(
update TBCAIXA set CHEQUE = :cheque, DOC_DEBAUT = :debito, DOC = :doc, COMPLEMENTO = :complemento,
       HISTORICO = :historico, VIBINSS = :inss, VIBIRRF = :irrf, VIBRPPS = :rpps, DETALHE_FT = :detalhe,
       ORIGINALRETIFIC = :origem, NUMERONF = :nf, SERIENF = :serie, DATANF = :datanf, CHAVE = :chave,
       OPERADOR = :operador, NOME_EMITENTE = :emitente
 where ID = :id)"),
                           {{"cheque", textoOuNulo(p.CHEQUE.trimmed())},
                            {"debito", textoOuNulo(p.DOC_DEBAUT.trimmed())},
                            {"doc", textoOuNulo(p.DOC)},
                            {"complemento", textoOuNulo(p.COMPLEMENTO)},
                            {"historico", p.HISTORICO},
                            {"inss", opcional(p.VIBINSS)},
                            {"irrf", opcional(p.VIBIRRF)},
                            {"rpps", opcional(p.VIBRPPS)},
                            {"detalhe", p.DETALHE_FT},
                            {"origem", p.ORIGINALRETIFIC},
                            {"nf", textoOuNulo(p.NUMERONF)},
                            {"serie", textoOuNulo(p.SERIENF)},
                            {"datanf", p.DATANF.isValid() ? db::Value(p.DATANF) : db::Value()},
                            {"chave", contaEmpenhosAPagar()},
                            {"operador", ctx().CpfOperador},
                            {"emitente", ctx().NomeOperador.left(15)},
                            {"id", p.ID}},
                           &t);
            // The withholding rows of the movement follow the payment.
            banco_.execute(QStringLiteral(R"(
update TBCAIXA set CODCONTA = :conta, DATAMOV = :data, ORIGINALRETIFIC = :origem
 where CODIGO = :codigo and RD = 1)"),
                           {{"conta", guardado->CODCONTA},
                            {"data", guardado->DATAMOV},
                            {"origem", p.ORIGINALRETIFIC},
                            {"codigo", guardado->CODIGO}},
                           &t);
        });
    } catch (const db::DbError&) {
        ui().error(kMsgErroGravacaoPagamento);
        return false;
    }
    p.CODIGO = guardado->CODIGO;
    conferirRetencoesGravadas(banco_);
    return true;
}

QStringList conferirRetencoesGravadas(db::Database& banco)
{
    db::Query q(banco);
    q.setSql(QStringLiteral(R"(
select c.CODIGO, c.NEMP, c.DATAMOV, sum(c.VALOR), sum(c.VL_EMP),
       (select coalesce(sum(r.VALOR), 0) from TBCAIXA r
         where r.CODIGO = c.CODIGO and r.NEMP = c.NEMP and r.RD = 1 and r.TPLANCAMENTO = 1 and r.RETENCAO = 'S')
  from TBCAIXA c
 where c.RD = 2 and c.OE = 1 and c.TPLANCAMENTO = 1
 group by c.CODIGO, c.NEMP, c.DATAMOV
 order by c.CODIGO)"));
    q.open();
    QStringList linhas;
    for (const auto& r : q.rows())
        if (r[3].asCurrency() + r[5].asCurrency() < r[4].asCurrency())
            linhas << QStringLiteral("Controle de Pgto: ") + CompletarZeros(r[0].asInteger(), 6) +
                          QStringLiteral("  Empenho: ") + CompletarZeros(r[1].asInteger(), 7) +
                          QStringLiteral("  Data Pgto: ") + r[2].asDate().toString(u"dd/MM/yyyy");
    if (!linhas.isEmpty())
        ui().error(
            QStringLiteral("O Sistema localizou inconsitência na retenção do pagamento do seguinte empenho: \r") +
            linhas.join(QStringLiteral("\r")) + QStringLiteral("\r") +
            QStringLiteral("É necessário excluir este pagamento e refaze-ló, afim de que seja corrigida a "
                           "inconsistência."));
    return linhas;
}

ConsultaPagamentos consultaListaPagamentos(const FiltroPagamentos& f)
{
    ConsultaPagamentos c;
    c.sql = QStringLiteral(R"(
select c.*, f.NOME from TBCAIXA c, TBFORNEC f
 where c.FORNECEDOR = f.CPFCNPJ
   and c.CODCONTA in (select CODIGO from TBPCONTAS where GRUPO_CONTA = :grupo)
   and ((c.RD = 2 and c.OE = 1) or (c.RD = 1)) and c.MMAA = :mmaa and c.TPLANCAMENTO = :tipo)");
    c.params = {{"grupo", f.grupoTrabalho}, {"mmaa", f.competencia}, {"tipo", f.tpLancamento}};
    const bool porCredor = !f.nome.trimmed().isEmpty() || !f.documento.trimmed().isEmpty();
    const QString texto = f.textoBusca.trimmed();
    const bool busca = f.busca != BuscaPagamentos::Nenhuma && !texto.isEmpty();
    // The commitment search and the creditor filters also list rows without one.
    if (!porCredor && !(busca && f.busca == BuscaPagamentos::Empenho))
        c.sql += QStringLiteral(" and c.NEMP is not null");
    if (busca) {
        static const std::map<BuscaPagamentos, const char*> colunas{
            {BuscaPagamentos::Empenho, "c.NEMP"},        {BuscaPagamentos::Conta, "c.CODCONTA"},
            {BuscaPagamentos::Cheque, "c.CHEQUE"},       {BuscaPagamentos::DebitoAutomatico, "c.DOC_DEBAUT"},
            {BuscaPagamentos::NotaFiscal, "c.NUMERONF"}, {BuscaPagamentos::Controle, "c.CODIGO"},
        };
        const bool numerica = f.busca == BuscaPagamentos::Empenho || f.busca == BuscaPagamentos::Conta ||
                              f.busca == BuscaPagamentos::Controle;
        if (numerica && !somenteDigitos(texto))
            throw RecusaCaixa(kMsgCodigoNumerico);
        c.sql += QStringLiteral(" and %1 = :busca").arg(QLatin1String(colunas.at(f.busca)));
        c.params.emplace_back(QStringLiteral("busca"), numerica ? db::Value(texto.toLongLong()) : db::Value(texto));
    }
    if (!f.nome.trimmed().isEmpty()) {
        c.sql += QStringLiteral(" and f.NOME like :nome escape '\\' order by f.NOME");
        c.params.emplace_back(QStringLiteral("nome"), escaparLike(f.nome.trimmed()) + QLatin1Char('%'));
        return c;
    }
    if (!f.documento.trimmed().isEmpty()) {
        c.sql +=
            QStringLiteral(" and c.FORNECEDOR like cast(:documento as varchar(40)) escape '\\' order by c.FORNECEDOR");
        c.params.emplace_back(QStringLiteral("documento"), (f.cpf ? QStringLiteral("000") : QString()) +
                                                               escaparLike(SomenteDigitos(f.documento)) +
                                                               QLatin1Char('%'));
        return c;
    }
    switch (f.ordem) {
    case OrdemPagamentos::Data:
        c.sql += QStringLiteral(" order by c.DATAMOV, c.CODIGO, c.RD desc");
        break;
    case OrdemPagamentos::Codigo:
        c.sql += QStringLiteral(" order by c.CODIGO, c.RD desc");
        break;
    case OrdemPagamentos::Fornecedor:
        c.sql += QStringLiteral(" order by f.NOME, c.RD desc");
        break;
    case OrdemPagamentos::Valor:
        c.sql += QStringLiteral(" order by c.VALOR, c.RD desc");
        break;
    }
    return c;
}

std::vector<ContaBancaria> contasBancariasPagamento(db::Database& banco, int grupoTrabalho)
{
    db::Query q(banco);
    q.setSql(QStringLiteral(R"(
select CODIGO, CONTABIL_PCASP, DESCRICAO from TBPCONTAS
 where TIPOCONTA = '1' and CONTA is not null and CA = '1' and GRUPO_CONTA = :grupo order by DESCRICAO)"));
    q.bind(QStringLiteral("grupo"), grupoTrabalho);
    q.open();
    std::vector<ContaBancaria> contas;
    for (const auto& r : q.rows())
        contas.push_back({int(r[0].asInteger()), r[1].asString().trimmed(), r[2].asString().trimmed()});
    return contas;
}

} // namespace tavrin
