/*
 * Checks, writes, deletes and lists the opening entries, which are the TBCAIXA rows with RD 0, and
 * realigns their work groups in bulk. A save passes its checks before any transaction opens: the
 * entry's own rules first, then the choice of a default fonte, then the rules shared with the
 * other cash rows. A refusal there is thrown as RecusaCaixa with nothing written. One serialized
 * transaction then either updates the existing row or takes a code, links the default fonte and
 * inserts. No state is kept between calls, so each function reads what it needs from the database.
 */
#include "accounting/abertura/LancamentoAbertura.h"

#include "core/Funcoes.h"
#include "db/Database.h"
#include "db/Query.h"
#include "treasury/LancamentoContabil.h"
#include "treasury/RegrasTesouraria.h"

namespace tavrin {

namespace {

// The group of an entry must belong to a TBORGAO row marked AUTARQUIA 'S'; a group known only to
// other rows counts as missing.
const QString kSqlGrupoExiste =
    QStringLiteral(R"(select count(*) from TBORGAO where AUTARQUIA = 'S' and GRUPO_CONT = :grupo)");
const QString kSqlFornecedorExiste = QStringLiteral(R"(select count(*) from TBFORNEC where CPFCNPJ = :cpfcnpj)");
// DATAMOV, MMAA, DC, RETENCAO and DATACAD are left out on purpose of the set list's reach: an
// altered entry keeps the values it was inserted with. RD = 0 in the condition keeps a code of
// another kind of cash row from being changed.
const QString kSqlAlterar = QStringLiteral(R"(
update TBCAIXA set CODCONTA = :codconta, CHAVE = :chave, TPPAGO = :tppago, DETALHE_FT = :detalhe,
       ATRIBUTO_SF_DEB = :deb, ATRIBUTO_SF_CRED = :cred, FT_EXERCICIO = 2, FORNECEDOR = :fornecedor,
       TPLANCAMENTO = :grupo, VALOR = :valor, HISTORICO = :historico, OPERADOR = :operador, NOME_EMITENTE = :nome
 where RD = 0 and CODIGO = :codigo)");
const QString kSqlExcluir = QStringLiteral(R"(delete from TBCAIXA where RD = 0 and CODIGO = :codigo)");
// The links are tested with "in" rather than joined, so a fonte linked to the account several
// times is listed once. The %1 takes the extra condition on the links; the fonte itself must be
// active in either case.
const QString kSqlFontes = QStringLiteral(R"(
select CODIGO from TBFONTE
 where CODIGO in (select TPPAGO from TBTPPAGO where PCONTAS = :conta%1) and ATIVA = 'S' and VERSAO = :versao
 order by CODIGO)");
// The rows the list shows unfiltered: opening entries with a registered creditor.
const QString kSqlCorrigirGrupo = QStringLiteral(R"(
update TBCAIXA c
   set c.TPLANCAMENTO = (select p.GRUPO_CONTA from TBPCONTAS p where p.CODIGO = c.CODCONTA)
 where c.RD = 0 and c.OE = 0
   and exists (select 1 from TBFORNEC f where f.CPFCNPJ = c.FORNECEDOR)
   and exists (select 1 from TBPCONTAS p where p.CODIGO = c.CODCONTA and p.GRUPO_CONTA is not null))");

} // namespace

QString historicoAbertura(int ano)
{
    return QStringLiteral("Saldo de abertura de balanço ") + QString::number(ano);
}

QDate dataAbertura(int ano)
{
    return QDate(ano, 1, 1);
}

// The steps run from the most specific message to the most general, and the first one that finds
// something ends the check. Two accounts left at 0 are not reported as the same account: they fall
// through to the required-field message.
QStringList checarLancamentoAbertura(db::Database& banco, const LancamentoAbertura& l)
{
    if (l.codConta != 0 && l.codConta == l.chave)
        return {kMsgMesmaContaDebitoCredito};
    const ContaLancamento deb = lerContaLancamento(banco, l.codConta), cred = lerContaLancamento(banco, l.chave);
    // The group rules compare the PCASP codes of both sides, so they wait until both accounts are
    // found. A missing account is reported by the required-field test below.
    if (deb.existe && cred.existe) {
        const QStringList grupos = checarGruposPcasp(deb.pcasp, cred.pcasp);
        if (!grupos.isEmpty())
            return grupos;
    }
    // Only an exact "F" or "P" passes. The history needs at least six characters once trimmed, so
    // "Saldo" (5) is refused and "Saldos" (6) passes. The tests stop at the first failure, which
    // is why an empty creditor costs no query.
    const auto atributo = [](const QString& a) { return a == u"F" || a == u"P"; };
    const bool preenchido = deb.existe && cred.existe && !l.fornecedor.isEmpty() &&
                            banco.value(kSqlFornecedorExiste, {{"cpfcnpj", l.fornecedor}}).asInteger() > 0 &&
                            atributo(l.atributoDeb) && atributo(l.atributoCred) && l.valor > Currency() &&
                            l.historico.trimmed().size() > 5 &&
                            banco.value(kSqlGrupoExiste, {{"grupo", l.grupo}}).asInteger() > 0;
    return preenchido ? QStringList() : QStringList{kMsgCampoObrigatorio};
}

// Every value is settled before the transaction, and `linha` serves both the rule check and the
// insert. For 2025 a new row gets DATAMOV 01/01/2025 and MMAA "012025". An alteration is checked
// against that same full row, though its update writes only part of it.
int gravarLancamentoAbertura(db::Database& banco, const LancamentoAbertura& l, const OperadorCaixa& op, int ano,
                             const QString& versaoFonte, int alterado, const std::function<void()>& antesDaLinha)
{
    const QStringList erros = checarLancamentoAbertura(banco, l);
    if (!erros.isEmpty())
        throw RecusaCaixa(erros.join(u'\n'));
    QString fonte = l.tpPago, detalhe = l.detalheFt;
    // The account is read only when the fonte is empty and the entry is new. An alteration with an
    // empty fonte is therefore not given the default and goes on to the row rules as it stands.
    const bool fontePadrao = fonte.isEmpty() && !alterado && !lerContaLancamento(banco, l.codConta).bancaria;
    if (fontePadrao) {
        const FontePadraoLancamento padrao = fontePadraoLancamento(versaoFonte);
        fonte = padrao.fonte;
        detalhe = padrao.detalhe;
    }
    // TPLANCAMENTO holds the work group: the row is inserted as it stands.
    const LinhaCaixa linha = {{"RD", 0},
                              {"OE", 0},
                              {"CODCONTA", l.codConta},
                              {"CHAVE", l.chave},
                              {"ATRIBUTO_SF_DEB", l.atributoDeb},
                              {"ATRIBUTO_SF_CRED", l.atributoCred},
                              {"TPPAGO", fonte},
                              {"DETALHE_FT", detalhe},
                              {"FT_EXERCICIO", 2},
                              {"FORNECEDOR", l.fornecedor},
                              {"TPLANCAMENTO", l.grupo},
                              {"DATAMOV", dataAbertura(ano)},
                              {"VALOR", l.valor},
                              {"HISTORICO", l.historico.left(255)},
                              {"DC", QStringLiteral("-")},
                              {"RETENCAO", QStringLiteral("N")},
                              {"MMAA", QStringLiteral("01") + QString::number(ano)},
                              {"OPERADOR", op.cpf},
                              {"NOME_EMITENTE", op.nome.left(15)},
                              {"DATACAD", op.hoje}};
    // The save rules of the cash rows, which the import and the generator's
    // check hold an opening row to as well (its fonte's detail).
    if (const auto falha = regras::conferirLinhaCaixa(banco, nullptr, linha, 0))
        throw RecusaCaixa(falha->mensagem);
    // An alteration answers the code it was given; a new entry replaces this 0 inside the
    // transaction.
    int codigo = alterado;
    executarSerializadoCaixa(banco, [&](db::Transaction& t) {
        if (alterado) {
            const int n = banco.execute(kSqlAlterar,
                                        {{"codconta", l.codConta},
                                         {"chave", l.chave},
                                         {"tppago", fonte},
                                         {"detalhe", detalhe},
                                         {"deb", l.atributoDeb},
                                         {"cred", l.atributoCred},
                                         {"fornecedor", l.fornecedor},
                                         {"grupo", l.grupo},
                                         {"valor", l.valor},
                                         {"historico", l.historico.left(255)},
                                         {"operador", op.cpf},
                                         {"nome", op.nome.left(15)},
                                         {"codigo", alterado}},
                                        &t);
            // No row matched, because the entry was deleted meanwhile or the code is not one of RD
            // 0. Throwing tells the user, where a plain return would look like a successful save.
            if (n == 0)
                throw RecusaCaixa(QStringLiteral("Arquivo não localizado para edição."));
            return;
        }
        // The code first: its lock keeps a second workstation's save waiting
        // until this one is written, so the two never share a code.
        codigo = proximoCodigoCaixa(banco, t);
        // Linked only when the default was chosen above; a fonte supplied by the caller gets no
        // new link here.
        if (fontePadrao)
            vincularFonteConta(banco, t, l.codConta, fonte);
        if (antesDaLinha)
            antesDaLinha();
        // The code is known only now, so it goes into a copy; `linha` is constant and went through
        // the rule check without a CODIGO.
        LinhaCaixa campos = linha;
        campos.insert(campos.begin(), LinhaCaixa::value_type(QStringLiteral("CODIGO"), codigo));
        inserirLinhaCaixa(banco, t, campos);
    });
    return codigo;
}

// The RD 0 condition means a code belonging to another kind of cash row deletes nothing and
// answers false, just like a code that does not exist.
bool excluirLancamentoAbertura(db::Database& banco, int codigo)
{
    int n = 0;
    banco.atomically([&](db::Transaction& t) { n = banco.execute(kSqlExcluir, {{"codigo", codigo}}, &t); });
    return n > 0;
}

// With `inclusao` false, the condition on the links is dropped, so an existing entry can still
// offer a fonte that the narrower inclusion list would leave out. No match gives an empty list.
QStringList fontesContaAbertura(db::Database& banco, int conta, const QString& versaoFonte, bool inclusao)
{
    db::Query q(banco);
    q.setSql(kSqlFontes.arg(inclusao ? QStringLiteral(" and ATIVA = 'S'") : QString()));
    q.bind({{QStringLiteral("conta"), conta}, {QStringLiteral("versao"), versaoFonte}});
    q.open();
    QStringList fontes;
    for (; !q.eof(); q.next())
        fontes << q.field(0).asString().trimmed();
    return fontes;
}

// The filter is taken by value, so forcing `rd` to 0 overrides whatever the caller set without
// changing the caller's own filter. The SQL and its bound values come from the manual entries'
// query, so a change there also reaches this list.
ConsultaCaixa consultaLancamentosAbertura(FiltroLancamentoAbertura f)
{
    f.rd = 0;
    const ConsultaLancamentoContabil c = consultaLancamentosContabeis(f);
    return {c.sql, c.params};
}

// Reads by code within RD 0. When no row is found, the struct goes back with its initial "F" on
// both sides, so callers cannot tell a missing entry from an F/F one.
AtributosAbertura atributosLancamentoAbertura(db::Database& banco, int codigo)
{
    db::Query q(banco);
    q.setSql(QStringLiteral("select ATRIBUTO_SF_DEB, ATRIBUTO_SF_CRED from TBCAIXA where RD = 0 and CODIGO = :c"));
    q.bind(QStringLiteral("c"), codigo);
    q.open();
    AtributosAbertura a;
    if (q.isEmpty())
        return a;
    // Anything other than "P" after trimming reads as "F", so the answer is one of the two letters
    // whatever the column holds.
    const auto lado = [&q](const char* c) {
        return q.field(QString::fromLatin1(c)).asString().trimmed() == u"P" ? QStringLiteral("P") : QStringLiteral("F");
    };
    a.debito = lado("ATRIBUTO_SF_DEB");
    a.credito = lado("ATRIBUTO_SF_CRED");
    return a;
}

// The count covers each entry that qualifies, including those whose group was already right, since
// the update does not compare old and new values. Requiring a non-null GRUPO_CONTA keeps an
// account without a group from blanking the entry's TPLANCAMENTO.
int corrigirGrupoContasAbertura(db::Database& banco)
{
    int n = 0;
    banco.atomically([&](db::Transaction& t) { n = banco.execute(kSqlCorrigirGrupo, {}, &t); });
    return n;
}

} // namespace tavrin
