#include "treasury/Transferencia.h"

#include "db/Database.h"
#include "db/Query.h"
#include "shell/OfertaCodigos.h"
#include "treasury/FormularioCaixa.h"
#include "treasury/LancamentoCaixa.h"
#include "treasury/RegrasTesouraria.h"

#include <algorithm>

namespace tavrin {

namespace {

// The work group's active bank accounts, as the save rules hold a bank side to.
const QString kSqlContasBanco = u'(' + ofertaContasBancarias().condicaoSql() + u')';
const QString kSqlContasLado = QStringLiteral(R"(
select CODIGO from TBPCONTAS
 where %1 or (TRANSFERENCIA <> 0 and substring(CONTABIL_PCASP from 1 for 3) in (%2))
 order by CODIGO)");

const QString kSqlConta = QStringLiteral(R"(select TIPOCONTA, CONTABIL_PCASP from TBPCONTAS where CODIGO = :codigo)");

const QString kSqlTransferencia = QStringLiteral(R"(
select ID, CODIGO, CODCONTA, CHAVE, RD, OE, DC, VALOR, FORNECEDOR, RETENCAO, CHEQUE, TPPAGO, DOC_DEBAUT,
       FT_EXERCICIO, DETALHE_FT, HISTORICO, TPLANCAMENTO, DATACAD
  from TBCAIXA where RD = 3 and CODIGO = :codigo)");
const QString kSqlEstornoExiste = QStringLiteral(R"(select count(*) from TBCAIXA where RD = 3 and ESTORNO_ID = :id)");
const QString kSqlVincularFonte = QStringLiteral(R"(
insert into TBTPPAGO (PCONTAS, TPPAGO, ATIVA)
select :conta, :fonte, 'S' from RDB$DATABASE
 where not exists (select 1 from TBTPPAGO where PCONTAS = :conta and TPPAGO = :fonte))");

} // namespace

const QString kMsgTransferenciaBancariaNestaOpcao =
    QStringLiteral("Transferência Bancária não pode ser realizada nesta opção.");
const QString kMsgTransferenciaMesmaConta =
    QStringLiteral("A conta %1 está dos dois lados da transferência: a contrapartida é outra conta. Escolha-a.");
const QString kMsgTransferenciaSemContaBancaria =
    QStringLiteral("A conta de despesa ou a conta de receita deve ser uma conta bancária.");
const QString kMsgTransferenciaBancoOutroGrupo = QStringLiteral(
    "A conta bancária %1 não é do grupo de trabalho %2. Entre grupos de trabalho o valor não passa de banco a banco: "
    "um grupo o concede (Transferência Financeira, conta de transferência concedida) e o outro o recebe (conta de "
    "transferência recebida).");
const QString kMsgTransferenciaSemDocumento =
    QStringLiteral("Informe o \"Cheque\" ou o \"Deb.Auto.\" da transferência: um dos dois é obrigatório.");
const QString kMsgTransferenciaSemDetalhe = QStringLiteral("Escolha o \"Detalhe Fonte\" da transferência.");
const QString kMsgEstornarEstornoTransferencia =
    QStringLiteral("Não é permitido estornar um \"estorno de transferência\"!");
const QString kMsgDataEstornoInvalida = QStringLiteral("Data inválida!");
const QString kMsgTransferenciaJaEstornada = QStringLiteral("Esta transferência já foi estornada.");
const QString kMsgTransferenciaEstornadaExcluir = QStringLiteral(
    "Esta transferência possui estorno e não pode ser excluída. Exclua primeiro o estorno da transferência.");
const QString kMsgEstornoTransferenciaAlterar = QStringLiteral("O estorno de transferência não pode ser editado.");
const QString kMsgTransferenciaNaoLocalizada = QStringLiteral("Problema na localização do arquivo !");
const QString kPerguntaEstornarTransferencia = QStringLiteral("Deseja fazer o estorno desta transferência?");
const QString kPerguntaDataEstorno = QStringLiteral("Infome a data do estorno (dd/mm/aaaa): ");
const QString kPrefixoHistoricoEstorno = QStringLiteral("ESTORNO TRANSF. - ");

QList<int> contasTransferencia(db::Database& banco, int tipo, bool pagadora, int grupoTrabalho)
{
    db::Query q(banco);
    if (tipo == 1)
        q.setSql(kSqlContasLado.arg(kSqlContasBanco,
                                    pagadora ? QStringLiteral("'451', '457'") : QStringLiteral("'351', '357'")));
    else
        q.setSql(QStringLiteral("select CODIGO from TBPCONTAS where %1 order by CODIGO").arg(kSqlContasBanco));
    q.bind(QStringLiteral("vinculo"), grupoTrabalho);
    q.open();
    QList<int> r;
    for (; !q.eof(); q.next())
        r << q.field(0).asInt();
    return r;
}

namespace {

// The transfer's row as the window writes it.
LinhaCaixa linhaTransferencia(const Transferencia& t, const OperadorCaixa& op)
{
    return {{"RD", 3},
            {"OE", 3},
            {"CODCONTA", t.codConta},
            {"CHAVE", t.chave},
            {"TPPAGO", t.tpPago},
            {"DETALHE_FT", t.detalheEscolhido ? t.detalheFt : QString()},
            {"FT_EXERCICIO", 1}, // every save writes 1
            {"FORNECEDOR", t.fornecedor},
            {"COMPLEMENTO", t.complemento},
            {"DOC", t.doc},
            {"DATAMOV", t.dataMov},
            {"VALOR", t.valor},
            {"HISTORICO", t.historico}, // a longer history is refused by the rules, never cut
            {"CHEQUE", t.cheque},
            {"DOC_DEBAUT", t.docDebAut},
            {"DC", QStringLiteral("-")},
            {"TPLANCAMENTO", 1},
            {"RETENCAO", QStringLiteral("N")},
            {"MMAA", op.competencia},
            {"OPERADOR", op.cpf},
            {"NOME_EMITENTE", op.nome.left(15)},
            {"DATACAD", op.hoje}};
}

} // namespace

QString checarTransferencia(db::Database& banco, const Transferencia& t, int grupoTrabalho, const OperadorCaixa& op)
{
    // Kind 1 moves money to or from a transfer account: two bank accounts
    // are the other kind's.
    if (t.tipo == 1) {
        db::Query a(banco), b(banco);
        a.setSql(kSqlConta);
        a.bind(QStringLiteral("codigo"), t.codConta);
        a.open();
        b.setSql(kSqlConta);
        b.bind(QStringLiteral("codigo"), t.chave);
        b.open();
        if (!a.isEmpty() && !b.isEmpty() && a.field(QStringLiteral("CONTABIL_PCASP")).asString().startsWith(u"11111") &&
            b.field(QStringLiteral("CONTABIL_PCASP")).asString().startsWith(u"11111"))
            return kMsgTransferenciaBancariaNestaOpcao;
    }
    if (t.dataMov.isValid())
        for (const QString& m :
             {checarDataCompetencia(t.dataMov, op.competencia), checarDataFutura(t.dataMov, op.hoje)})
            if (!m.isEmpty())
                return m;
    // The rules of the row: first what its values break (the amount, the
    // detail for the fonte, the accounts: a bank account of another work
    // group said so, since moving the money between groups takes a grant and
    // a receipt, and the executive's twelfth leaves the executive's bank;
    // an unregistered creditor), then the required fields in the window's
    // order, the detail last.
    const auto falhas = regras::falhasLinhaCaixa(banco, nullptr, linhaTransferencia(t, op), grupoTrabalho);
    const auto obrigatoria = [](const regras::FalhaRegra& f) {
        return f.mensagem == kMsgCampoObrigatorio || f.mensagem == kMsgTransferenciaSemDocumento ||
               f.mensagem == kMsgTransferenciaSemDetalhe;
    };
    // The blocked balance is judged where the value is left and, under the
    // numbering lock, by the save; an alteration changes neither value nor
    // accounts.
    for (const regras::FalhaRegra& f : falhas)
        if (!obrigatoria(f) && f.regra != u"caixa.saldo-bloqueado")
            return f.mensagem;
    // What the lookups offer: the kind's accounts of the work group.
    if (!contasTransferencia(banco, t.tipo, true, grupoTrabalho).contains(t.codConta) ||
        !contasTransferencia(banco, t.tipo, false, grupoTrabalho).contains(t.chave) || !t.dataMov.isValid() ||
        (t.ftExercicio != 1 && t.ftExercicio != 2))
        return kMsgCampoObrigatorio;
    static const char* const kOrdem[] = {"FORNECEDOR", "DOC_DEBAUT", "FT_EXERCICIO", "VALOR",
                                         "HISTORICO",  "TPPAGO",     "CHAVE",        "DETALHE_FT"};
    for (const char* coluna : kOrdem)
        for (const regras::FalhaRegra& f : falhas)
            if (obrigatoria(f) && f.coluna == QLatin1StringView(coluna))
                return f.mensagem;
    return {};
}

int gravarTransferencia(db::Database& banco, const Transferencia& t, const OperadorCaixa& op, int grupoTrabalho)
{
    const QString erro = checarTransferencia(banco, t, grupoTrabalho, op);
    if (!erro.isEmpty())
        throw RecusaCaixa(erro);
    const LinhaCaixa linha = linhaTransferencia(t, op);
    int codigo = 0;
    executarSerializadoCaixa(banco, [&](db::Transaction& tr) {
        // The lock first: the save rules' balance sees every committed debit.
        proximoCodigoCaixa(banco, tr);
        codigo = gravarLinhasCaixa(banco, tr, {linha}).front();
    });
    return codigo;
}

bool dataEstornoValida(const QString& dataTexto, const QString& competencia)
{
    const QDate data = QDate::fromString(dataTexto.trimmed(), QStringLiteral("dd/MM/yyyy"));
    return data.isValid() && data.toString(QStringLiteral("MMyyyy")) == competencia;
}

int estornarTransferencia(db::Database& banco, int codigo, const QString& dataTexto, const OperadorCaixa& op)
{
    const QDate data = QDate::fromString(dataTexto.trimmed(), QStringLiteral("dd/MM/yyyy"));
    int novo = 0;
    executarSerializadoCaixa(banco, [&](db::Transaction& tr) {
        proximoCodigoCaixa(banco, tr);
        db::Query q(banco, &tr);
        q.setSql(kSqlTransferencia);
        q.bind(QStringLiteral("codigo"), codigo);
        q.open();
        if (q.isEmpty())
            throw RecusaCaixa(kMsgTransferenciaNaoLocalizada);
        auto f = [&q](const char* c) { return q.field(QString::fromLatin1(c)); };
        if (f("TPLANCAMENTO").asInt() != 1)
            throw RecusaCaixa(kMsgEstornarEstornoTransferencia);
        if (!dataEstornoValida(dataTexto, op.competencia))
            throw RecusaCaixa(kMsgDataEstornoInvalida);
        if (banco.value(kSqlEstornoExiste, {{"id", f("ID")}}, &tr).asInteger() > 0)
            throw RecusaCaixa(kMsgTransferenciaJaEstornada);
        const int paga = f("CHAVE").asInt(), recebe = f("CODCONTA").asInt();
        for (int conta : {recebe, paga})
            banco.execute(kSqlVincularFonte, {{"conta", conta}, {"fonte", f("TPPAGO")}}, &tr);
        const LinhaCaixa estorno{{"CODCONTA", paga},
                                 {"CHAVE", recebe},
                                 {"RD", f("RD")},
                                 {"OE", f("OE")},
                                 {"DC", f("DC")},
                                 {"VALOR", f("VALOR")},
                                 {"FORNECEDOR", f("FORNECEDOR")},
                                 {"RETENCAO", f("RETENCAO")},
                                 {"CHEQUE", f("CHEQUE")},
                                 {"TPPAGO", f("TPPAGO")},
                                 {"DOC_DEBAUT", f("DOC_DEBAUT")},
                                 {"FT_EXERCICIO", f("FT_EXERCICIO")},
                                 {"DETALHE_FT", f("DETALHE_FT")},
                                 {"HISTORICO", (kPrefixoHistoricoEstorno + f("HISTORICO").asString()).left(255)},
                                 {"DATAMOV", data},
                                 {"TPLANCAMENTO", 2},
                                 {"ESTORNO_ID", f("ID")},
                                 {"MMAA", op.competencia},
                                 {"OPERADOR", op.cpf},
                                 {"NOME_EMITENTE", op.nome.left(15)},
                                 {"DATACAD", op.hoje}};
        // Inserted as it stands: a transfer's reversal carries no COMPLEMENTO.
        novo = gravarLinhaCaixaComoEsta(banco, tr, estorno);
    });
    return novo;
}

QString checarAlteracaoTransferencia(db::Database& banco, int codigo)
{
    const db::Value tipo =
        banco.value(QStringLiteral("select TPLANCAMENTO from TBCAIXA where RD = 3 and CODIGO = :c"), {{"c", codigo}});
    if (tipo.isNull())
        return QStringLiteral("Arquivo não localizado para edição.");
    return tipo.asInt() == 1 ? QString() : kMsgEstornoTransferenciaAlterar;
}

QString excluirTransferencia(db::Database& banco, int codigo, const QString& dataSessao)
{
    QString recusa;
    banco.atomically([&](db::Transaction& tr) {
        db::Query q(banco, &tr);
        q.setSql(QStringLiteral("select ID, DATACAD from TBCAIXA where RD = 3 and CODIGO = :codigo with lock"));
        q.bind(QStringLiteral("codigo"), codigo);
        q.open();
        if (q.isEmpty()) {
            recusa = QStringLiteral("Arquivo não localizado para deleção.");
            return;
        }
        recusa = checarExclusaoData(q.field(QStringLiteral("DATACAD")).asDate(), dataSessao);
        if (recusa.isEmpty() &&
            banco.value(kSqlEstornoExiste, {{"id", q.field(QStringLiteral("ID"))}}, &tr).asInteger() > 0)
            recusa = kMsgTransferenciaEstornadaExcluir;
        if (recusa.isEmpty())
            banco.execute(QStringLiteral("delete from TBCAIXA where RD = 3 and CODIGO = :codigo"), {{"codigo", codigo}},
                          &tr);
    });
    return recusa;
}

ConsultaCaixa consultaTransferencias(const FiltroTransferencias& f)
{
    ConsultaCaixa c;
    c.sql = QStringLiteral("select c.*, f.NOME from TBCAIXA c join TBFORNEC f on f.CPFCNPJ = c.FORNECEDOR "
                           "where c.OE = 3 and c.MMAA %1 :mmaa")
                .arg(f.todasCompetencias ? QStringLiteral("<=") : QStringLiteral("="));
    c.params.push_back({"mmaa", f.competencia});
    if (f.tpLancamento == 1 || f.tpLancamento == 2) {
        c.sql += QStringLiteral(" and c.TPLANCAMENTO = :tpl");
        c.params.push_back({"tpl", f.tpLancamento});
    }
    for (const auto& [texto, coluna] :
         {std::pair{f.contaDespesa, QStringLiteral("CODCONTA")}, std::pair{f.contaReceita, QStringLiteral("CHAVE")}}) {
        if (texto.isEmpty())
            continue;
        if (!somenteDigitos(texto) || texto.size() > 9)
            throw RecusaCaixa(kMsgCodigoNumerico);
        c.sql += QStringLiteral(" and c.%1 = :%1").arg(coluna);
        c.params.push_back({coluna, texto.toInt()});
    }
    const QString doGrupo = QStringLiteral("(select CODIGO from TBPCONTAS where GRUPO_CONTA = :grupo)");
    const QString transferencia = QStringLiteral("(select CODIGO from TBPCONTAS where TRANSFERENCIA <> 0)");
    if (f.tipo == 1)
        c.sql += QStringLiteral(" and ((c.CODCONTA in %1 and c.CHAVE in %2) or (c.CHAVE in %1 and c.CODCONTA in %2))")
                     .arg(doGrupo, transferencia);
    else
        c.sql += QStringLiteral(" and c.CODCONTA in %1 and c.CHAVE in %1").arg(doGrupo);
    c.params.push_back({"grupo", f.grupoTrabalho});
    if (!f.nome.isEmpty()) {
        c.sql += QStringLiteral(" and f.NOME like :nome escape '\\' order by f.NOME");
        c.params.push_back({"nome", escaparLike(f.nome) + u'%'});
        return c;
    }
    if (!f.cpf.isEmpty() || !f.cnpj.isEmpty()) {
        c.sql += QStringLiteral(" and c.FORNECEDOR like cast(:doc as varchar(40)) escape '\\' order by c.FORNECEDOR");
        c.params.push_back({"doc", escaparLike(f.cpf.isEmpty() ? f.cnpj : QStringLiteral("000") + f.cpf) + u'%'});
        return c;
    }
    static const QStringList ordens{QStringLiteral(" order by c.DATAMOV, c.CODIGO"),
                                    QStringLiteral(" order by c.CODIGO"),
                                    QStringLiteral(" order by c.CHAVE, c.DATAMOV"),
                                    QStringLiteral(" order by c.CODCONTA, c.DATAMOV"),
                                    QStringLiteral(" order by f.NOME"),
                                    QStringLiteral(" order by c.VALOR")};
    // The window hands its orders in its own spelling: matched without case.
    const auto escolhida = std::find_if(ordens.begin(), ordens.end(), [&f](const QString& o) {
        return o.compare(f.ordem.trimmed().prepend(u' '), Qt::CaseInsensitive) == 0;
    });
    c.sql += escolhida != ordens.end() ? *escolhida : ordens.first();
    return c;
}

bool contaBancaria(db::Database& banco, int conta, db::Transaction* t)
{
    return banco.value(QStringLiteral("select TIPOCONTA from TBPCONTAS where CODIGO = :c"), {{"c", conta}}, t)
               .asString()
               .trimmed() == u"1";
}

} // namespace tavrin
