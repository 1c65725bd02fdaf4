/*
 * Loads the cash rows, liquidation reversals and look-up tables that treasury entries post from,
 * then resolves which account, managing unit, STN code and revenue rules a row uses. ler runs five
 * queries in the caller's transaction, sorts the cash rows by RD and OE, and builds RegrasReceita
 * from the rules of event 2. After that everything is answered from memory, and the account, unit
 * and STN look-ups throw FalhaLancamento rather than return an empty value. References and rule
 * pointers handed out point into these containers, so they must not outlive them or be kept across
 * a change to them.
 */
#include "accounting/lancamentos/FontesTesouraria.h"

#include "accounting/lancamentos/FalhaLancamento.h"
#include "accounting/lancamentos/FontesLancamentos.h"
#include "core/Contexto.h"
#include "core/Funcoes.h"
#include "db/Query.h"

namespace tavrin {

namespace {

// The cash rows of the kinds the entries read; a payment and the retentions
// withheld from it share CODIGO, so ID ends the order.
const QString kSqlCaixa = QStringLiteral(R"(
select ID, CODIGO, CHAVE, CODCONTA, TPLANCAMENTO, TIPO_LAN_REC, DATAMOV, VALOR, VL_EMP, VL_PG_RPP, VL_PG_RPNP,
       CODRECEITA, TPPAGO, MMAA, ANO_RP, FT_EXERCICIO, DETALHE_FT, NEMP, PARCELA, NEMP_RP, RD, OE, ATRIBUTO_SF_DEB,
       ATRIBUTO_SF_CRED
  from TBCAIXA where RD between 0 and 4 order by DATAMOV, ID)");
const QString kSqlEstornosLiquidacao = QStringLiteral(
    R"(select CODIGO, EMPENHO, ORGAO, PARCELA, DATA, VALOR, MMAA from TBESTORNOLIQ order by DATA, CODIGO)");
const QString kSqlContas = QStringLiteral(
    R"(select CODIGO, CONTABIL_PCASP, TIPOCONTA, CONTA, DESCRICAO, GRUPO_CONTA, EXTRAORC, ANO_RP from TBPCONTAS
        order by CODIGO)");
const QString kSqlGrupos =
    QStringLiteral(R"(select GRUPO_CONT, UND_GESTORA from TBORGAO where GRUPO_CONT is not null order by CODIGO)");
const QString kSqlReceitas = QStringLiteral(R"(select CODIGO, CODIGOSTN from TBRECEITA where VERSAO = :versao)");
constexpr int kEventoReceita = 2;
const QString kReferenciaDeducoes = QStringLiteral("9");

// Keeps a null column apart from 0. ler separates restos payments from extra-budget expenses by
// whether NEMP_RP is present, so a null read as 0 would send every such expense to the restos
// list.
std::optional<int> inteiro(const db::Value& v)
{
    return v.isNull() ? std::nullopt : std::optional<int>(v.asInt());
}

// Trimming on read lets the later isEmpty tests treat a column of blanks as empty, and lets codes
// match as hash keys whatever blanks surround them.
QString texto(const db::Value& v)
{
    return v.asString().trimmed();
}

// Runs `sql` in `t` and hands every row to `linha`.
template <class F>
void lerLinhas(db::Database& banco, db::Transaction& t, const QString& sql, F linha, const db::Params& params = {})
{
    db::Query q(banco, &t);
    q.setSql(sql);
    q.bind(params);
    q.open();
    // linha sees the query at its current row and must copy what it keeps. A return inside it ends
    // that row only; the loop goes on to the next.
    for (; !q.eof(); q.next())
        linha(q);
}

// The start of a REFERENCIA the rules are grouped and ordered by.
QString inicio(const QString& referencia)
{
    // A one-character reference is its own start, so "1" and "11125" land in different groups, "1"
    // and "11". That is why especificas looks under both starts of a code.
    return referencia.left(2);
}

// The exercise indicator of a row saved without one (FT_EXERCICIO empty),
// the first character of the line's MSC source: "2", resources of previous
// exercises, for the opening balances and the restos a pagar payments, as the
// restos a pagar entries write it; "1", the year's own, for any other row.
QString exercicioDaLinha(int rd, int oe, const std::optional<int>& nempRP)
{
    // The test is on presence, not value: a NEMP_RP of 0 still makes the row a restos payment, the
    // same test ler uses to choose the row's list.
    const bool restos = rd == 2 && oe == 2 && nempRP;
    return QString::fromLatin1(rd == 0 || restos ? "2" : "1");
}

// `quem` ends the failure texts (" da conta 10").
UnidadeLancamento unidadeDoGrupo(const FontesLancamentos& f, int grupo, const QString& quem)
{
    const auto u = f.tesouraria.unidadePorGrupo.constFind(grupo);
    if (u == f.tesouraria.unidadePorGrupo.cend())
        throw FalhaLancamento(QStringLiteral("grupo de trabalho ") + QString::number(grupo) + quem +
                              QStringLiteral(" sem órgão"));
    // UND_GESTORA is stored unchecked, so the unit may be empty. That case and a unit with no
    // entry in mscPoPorUnidade share one failure, whose quotes make an empty unit visible.
    const auto po = f.mscPoPorUnidade.constFind(*u);
    if (u->isEmpty() || po == f.mscPoPorUnidade.cend())
        throw FalhaLancamento(QStringLiteral("unidade gestora \"") + *u + QStringLiteral("\" do grupo de trabalho ") +
                              QString::number(grupo) + QStringLiteral(" não encontrada"));
    return {*u, *po};
}

} // namespace

QString CaixaFonte::origem() const
{
    return QStringLiteral("TBCAIXA CODIGO ") + QString::number(CODIGO) + QStringLiteral(" ID ") + QString::number(ID);
}

QString CaixaFonte::fonteRecursos() const
{
    if (TPPAGO.trimmed().isEmpty())
        throw FalhaLancamento(QStringLiteral("movimento de caixa sem fonte de recursos (TPPAGO)"));
    // Plain joining in this order: "1", "500" and "0000" give "15000000". An empty DETALHE_FT just
    // leaves the result shorter.
    return FT_EXERCICIO + TPPAGO + DETALHE_FT;
}

// The order of regrasDoEvento carries meaning and must be kept: it decides where the deductions
// begin and which reference especificas meets first. A rule may be copied into more than one of
// the lists.
RegrasReceita::RegrasReceita(const std::vector<RegraEvento>& regrasDoEvento)
{
    bool deducao = false;
    for (const RegraEvento& r : regrasDoEvento) {
        // Universal rules stop being gathered once the deductions have begun; one that comes after
        // the first "9" is kept among the deductions only, so receipts do not post it as a general
        // rule.
        if (r.REFERENCIA == kReferenciaUniversal && deducoes_.empty())
            gerais_.push_back(r);
        // Once set, the flag stays set: with references "17", "9", "98", "91" in that order,
        // deducoes_ takes the last three, not just the one equal to "9".
        deducao = deducao || r.REFERENCIA == kReferenciaDeducoes;
        if (deducao)
            deducoes_.push_back(r);
        if (!r.REFERENCIA.isEmpty())
            porInicio_[inicio(r.REFERENCIA)].push_back(r);
    }
}

// For code "1112500000" the group "1" is tried first, and a rule of reference "1" would settle the
// search there. Otherwise group "11" is walked: with "11125", "11125", "111" in it, the two
// "11125" rules are returned and "111" is not.
std::vector<const RegraEvento*> RegrasReceita::especificas(const QString& codigo) const
{
    std::vector<const RegraEvento*> r;
    // The rules are ordered by the start of their reference: a one-character
    // start comes before the two-character starts that begin with it.
    for (const QString& chave : {codigo.left(1), codigo.left(2)}) {
        const auto grupo = porInicio_.constFind(chave);
        if (grupo == porInicio_.cend())
            continue;
        for (const RegraEvento& regra : *grupo) {
            // With a match in hand, only the unbroken run of the same REFERENCIA is added and the
            // first different one ends the search. Equal references must therefore stand next to
            // each other in the group.
            if (!r.empty()) {
                if (regra.REFERENCIA != r.front()->REFERENCIA)
                    return r;
                r.push_back(&regra);
            } else if (codigo.startsWith(regra.REFERENCIA)) {
                // The first reference that begins the code wins. It is the longest only because
                // the group arrives ordered longest first; nothing here compares lengths.
                r.push_back(&regra);
            }
        }
        // Needed when the matching run reaches the end of its group: without it the two-character
        // group would be searched as well and could add its rules to the match.
        if (!r.empty())
            return r;
    }
    return r;
}

RegrasDaReceita RegrasReceita::daReceita(const QString& codigoStn, bool deducao) const
{
    RegrasDaReceita r;
    // The STN code plays no part in this branch: deductions all take the same list whatever their
    // code.
    if (deducao && !deducoes_.empty()) {
        for (const RegraEvento& regra : deducoes_)
            r.especificas.push_back(&regra);
        return r;
    }
    if (!deducao)
        for (const RegraEvento& regra : gerais_)
            r.gerais.push_back(&regra);
    // leftJustified adds the zeros on the right and does not cut longer codes: "11125" becomes
    // "1112500000", which the reference "1112500" begins although the bare code is shorter than
    // it.
    r.especificas = especificas(codigoStn.leftJustified(10, u'0'));
    return r;
}

// One bank side in one pair is enough. A row without rules answers false too, just like a row
// whose rules name other accounts.
bool RegrasDaReceita::movimentaBanco() const
{
    for (const auto* regras : {&gerais, &especificas})
        for (const RegraEvento* regra : *regras)
            if (regra->CONTA_DEB == kContaBancoDaRegra || regra->CONTA_CRED == kContaBancoDaRegra)
                return true;
    return false;
}

// The field numbers in each callback follow the column order of its select text, so adding or
// moving a column there means renumbering here.
FontesTesouraria FontesTesouraria::ler(db::Database& banco, db::Transaction& t, const RegrasEventos& regras)
{
    FontesTesouraria f;
    lerLinhas(banco, t, kSqlCaixa, [&](const db::Query& q) {
        CaixaFonte c;
        c.ID = q.field(0).asInt();
        c.CODIGO = q.field(1).asInt();
        c.CHAVE = q.field(2).asInt();
        c.CODCONTA = q.field(3).asInt();
        c.TPLANCAMENTO = q.field(4).asInt();
        c.TIPO_LAN_REC = q.field(5).asInt();
        c.DATAMOV = q.field(6).asDate();
        c.VALOR = q.field(7).asCurrency();
        c.VL_EMP = q.field(8).asCurrency();
        c.VL_PG_RPP = q.field(9).asCurrency();
        c.VL_PG_RPNP = q.field(10).asCurrency();
        c.CODRECEITA = texto(q.field(11));
        c.TPPAGO = texto(q.field(12));
        c.MMAA = texto(q.field(13));
        c.ANO_RP = texto(q.field(14));
        c.FT_EXERCICIO = texto(q.field(15));
        c.DETALHE_FT = texto(q.field(16));
        c.NEMP = inteiro(q.field(17));
        c.PARCELA = inteiro(q.field(18));
        c.NEMP_RP = inteiro(q.field(19));
        const int rd = q.field(20).asInt(), oe = q.field(21).asInt();
        c.OE = oe;
        if (c.FT_EXERCICIO.isEmpty())
            c.FT_EXERCICIO = exercicioDaLinha(rd, oe, c.NEMP_RP);
        c.ATRIBUTO_SF_DEB = texto(q.field(22));
        c.ATRIBUTO_SF_CRED = texto(q.field(23));
        if (rd == 0 && oe == 0) {
            f.aberturas.push_back(std::move(c));
            return;
        }
        // A pair of RD and OE not listed below, such as RD 1 with OE 3, leaves destino null and
        // the row is kept in no list. RD 4 is taken with any OE; the row's own OE still tells
        // those apart afterwards.
        QHash<QString, std::vector<CaixaFonte>>* destino = nullptr;
        if (rd == 1 && oe == 1)
            destino = &f.receitasOrcamentarias;
        else if (rd == 1 && oe == 2)
            destino = &f.receitasExtra;
        else if (rd == 2 && oe == 1)
            destino = &f.pagamentos;
        else if (rd == 2 && oe == 2)
            destino = c.NEMP_RP ? &f.pagamentosRestos : &f.despesasExtra;
        else if (rd == 3 && oe == 3)
            destino = &f.transferencias;
        else if (rd == 4)
            destino = &f.manuais;
        // The list is found by c.MMAA while the row is still whole: std::move is only a cast, and
        // the contents leave when push_back takes them.
        if (destino)
            (*destino)[c.MMAA].push_back(std::move(c));
    });
    lerLinhas(banco, t, kSqlEstornosLiquidacao, [&](const db::Query& q) {
        EstornoLiquidacaoFonte e;
        e.CODIGO = q.field(0).asInt();
        e.EMPENHO = q.field(1).asInt();
        e.ORGAO = q.field(2).asString();
        e.PARCELA = q.field(3).asInt();
        e.DATA = q.field(4).asDate();
        e.VALOR = q.field(5).asCurrency();
        e.MMAA = texto(q.field(6));
        f.estornosLiquidacao[e.MMAA].push_back(std::move(e));
    });
    lerLinhas(banco, t, kSqlContas, [&](const db::Query& q) {
        ContaFonte c;
        c.CODIGO = q.field(0).asInt();
        c.CONTABIL_PCASP = texto(q.field(1));
        c.TIPOCONTA = texto(q.field(2));
        c.CONTA = texto(q.field(3));
        c.DESCRICAO = texto(q.field(4));
        c.GRUPO_CONTA = inteiro(q.field(5));
        c.EXTRAORC = q.field(6).asInt();
        c.ANO_RP = texto(q.field(7));
        f.contas.insert(c.CODIGO, c);
    });
    lerLinhas(banco, t, kSqlGrupos, [&](const db::Query& q) {
        const int grupo = q.field(0).asInt();
        // The query's order by CODIGO makes the lowest body win: if bodies 1 and 3 both have group
        // 10, the group takes the unit of body 1. A plain insert would let the last one win.
        if (!f.unidadePorGrupo.contains(grupo))
            f.unidadePorGrupo.insert(grupo, q.field(1).asString());
    });
    // One edition only is loaded, so CODIGO alone can be the key. Without the filter, the same
    // code in another edition would overwrite the entry.
    lerLinhas(banco, t, kSqlReceitas,
              [&](const db::Query& q) { f.receitas.insert(texto(q.field(0)), texto(q.field(1))); },
              {{QStringLiteral("versao"), db::Value(ctx().VersaoReceita.toInt())}});
    // RegrasReceita stores copies of the rules, so its pointers do not depend on how long `regras`
    // lives.
    f.regrasReceita = RegrasReceita(regras.doEvento(kEventoReceita));
    return f;
}

const ContaFonte& FontesTesouraria::conta(int codigo) const
{
    const auto it = contas.constFind(codigo);
    if (it == contas.cend())
        throw FalhaLancamento(QStringLiteral("conta ") + QString::number(codigo) +
                              QStringLiteral(" não encontrada no plano de contas (TBPCONTAS)"));
    return *it;
}

QString FontesTesouraria::contabil(const ContaFonte& conta)
{
    if (conta.CONTABIL_PCASP.isEmpty())
        throw FalhaLancamento(QStringLiteral("conta ") + QString::number(conta.CODIGO) + QStringLiteral(" - ") +
                              conta.DESCRICAO + QStringLiteral(" sem conta contábil PCASP"));
    return conta.CONTABIL_PCASP;
}

// Two failures with their own texts: the item is absent from the loaded edition, or it is there
// with a blank CODIGOSTN, trimmed to empty on read. The second is mended by filling in the item's
// code.
const QString& FontesTesouraria::codigoSTN(const QString& codReceita) const
{
    const auto it = receitas.constFind(codReceita);
    if (it == receitas.cend() || it->isEmpty())
        throw FalhaLancamento(
            QStringLiteral("receita ") + codReceita +
            (it == receitas.cend()
                 ? QStringLiteral(" não encontrada na versão ") + ctx().VersaoReceita
                 : QStringLiteral(" sem código STN: informe o seu \"Código STN/TCE\" em Tabelas, \"Receita "
                                  "Orçamentária\"")));
    return *it;
}

// The null test must come before the group is dereferenced. A group of 0 passes it and is looked
// up like any other.
UnidadeLancamento unidadeDoGrupo(const FontesLancamentos& f, const ContaFonte& conta)
{
    if (!conta.GRUPO_CONTA)
        throw FalhaLancamento(QStringLiteral("conta ") + QString::number(conta.CODIGO) +
                              QStringLiteral(" sem grupo de trabalho"));
    return unidadeDoGrupo(f, *conta.GRUPO_CONTA, QStringLiteral(" da conta ") + QString::number(conta.CODIGO));
}

UnidadeLancamento unidadeDoGrupo(const FontesLancamentos& f, int grupo)
{
    return unidadeDoGrupo(f, grupo, QString());
}

} // namespace tavrin
