/*
 * Handles the accounting entries of TBCAIXA, the rows with RD = 4, where one row carries both
 * sides: CODCONTA is the account debited and CHAVE the account credited. A save first runs the
 * checks outside the transaction and throws RecusaCaixa with their messages, then inserts or
 * updates the row in a serialized block that may run more than once. Deletion and the attribute
 * lookup find a row by RD and CODIGO together, so a code belonging to another kind of cash row
 * matches nothing. The list part runs no query: it builds SQL text and its bound values for the
 * caller to open.
 */
#include "treasury/LancamentoContabil.h"

#include "core/Mensagens.h"
#include "db/Database.h"
#include "db/Query.h"
#include "shell/ListaCodigos.h"
#include "treasury/FormularioCaixa.h"
#include "treasury/LancamentoCaixa.h"

namespace tavrin {

namespace {

const QString kSqlContaContabil =
    QStringLiteral(R"(select CONTABIL_PCASP, TIPOCONTA from TBPCONTAS where CODIGO = :codigo)");
const QString kSqlGrupoExiste =
    QStringLiteral(R"(select count(*) from TBORGAO where AUTARQUIA = 'S' and GRUPO_CONT = :grupo)");
// RDB$DATABASE holds a single row, so this inserts one link or none. A link that already exists is
// left as it is, whatever its ATIVA holds.
const QString kSqlVincularFonteLancamento = QStringLiteral(R"(
insert into TBTPPAGO (PCONTAS, TPPAGO, ATIVA)
select :conta, :fonte, 'S' from RDB$DATABASE
 where not exists (select 1 from TBTPPAGO where PCONTAS = :conta and TPPAGO = :fonte))");
const QString kSqlDataLancamento = QStringLiteral(R"(select DATAMOV from TBCAIXA where RD = 4 and CODIGO = :codigo)");
// MMAA, DATACAD, DC and RETENCAO are not set here, so an edited row keeps the values it was
// inserted with.
const QString kSqlAlterar = QStringLiteral(R"(
update TBCAIXA set OE = :oe, CODCONTA = :codconta, CHAVE = :chave, TPPAGO = :tppago, DETALHE_FT = :detalhe,
       ATRIBUTO_SF_DEB = :deb, ATRIBUTO_SF_CRED = :cred, FT_EXERCICIO = :ft, FORNECEDOR = :fornecedor,
       TPLANCAMENTO = :grupo, DATAMOV = :data, VALOR = :valor, HISTORICO = :historico, OPERADOR = :operador,
       NOME_EMITENTE = :nome
 where RD = 4 and CODIGO = :codigo)");

// Rows whose creditor is not registered (the opening balances the year's
// imports write name the entity's own CNPJ) are listed too, without a name.
const QString kSqlLista = QStringLiteral(R"(
select c.*, f.NOME,
       (select CONTABIL_PCASP from TBPCONTAS where CODIGO = c.CODCONTA) PCASP_DEB,
       (select CONTABIL_PCASP from TBPCONTAS where CODIGO = c.CHAVE) PCASP_CRED
  from TBCAIXA c left join TBFORNEC f on f.CPFCNPJ = c.FORNECEDOR
 where c.RD = :rd)");

// The first digit of a PCASP code; 0 when it has none.
int grupoPcasp(const QString& pcasp)
{
    const QString t = pcasp.trimmed();
    return !t.isEmpty() && t[0].isDigit() ? t[0].digitValue() : 0;
}

} // namespace

const QString kMsgMesmaContaDebitoCredito = QStringLiteral("Você não pode debitar e creditar na mesma conta!");
const QString kMsgGruposPcasp1a4 =
    QStringLiteral("As contas de DÉBITO e CRÉDITO tem que pertencer aos grupos 1,2,3 e 4 do PCASP.");
const QString kMsgGruposPcasp5e6 =
    QStringLiteral("As contas de DÉBITO e CRÉDITO tem que pertencer aos grupos 5 e 6 do PCASP.");
const QString kMsgGruposPcasp7e8 =
    QStringLiteral("As contas de DÉBITO e CRÉDITO tem que pertencer aos grupos 7 e 8 do PCASP.");
const QString kMsgErroValidacaoPcasp = QStringLiteral("Erro na validação das contas PCASP.");

// Both sides must come from compatible PCASP groups, and one pair can break two rules at once: a
// debit in group 1 with a credit in group 5 returns the 1-4 message and then the 5-6 message. Each
// rule tests both directions, so swapping debit and credit gives the same answer.
QStringList checarGruposPcasp(const QString& pcaspDebito, const QString& pcaspCredito)
{
    const int d = grupoPcasp(pcaspDebito), c = grupoPcasp(pcaspCredito);
    // A blank code, one that starts with a letter and one that starts with 0 all end here, since
    // the group rules below need a real group number.
    if (d == 0 || c == 0)
        return {kMsgErroValidacaoPcasp};
    QStringList erros;
    const auto de1a4 = [](int g) { return g >= 1 && g <= 4; };
    if ((de1a4(d) && c > 4) || (de1a4(c) && d > 4))
        erros << kMsgGruposPcasp1a4;
    if ((d == 5 && c != 5 && c != 6) || (c == 5 && d != 5 && d != 6))
        erros << kMsgGruposPcasp5e6;
    if ((d == 7 && c != 7 && c != 8) || (c == 7 && d != 7 && d != 8))
        erros << kMsgGruposPcasp7e8;
    return erros;
}

FontePadraoLancamento fontePadraoLancamento(const QString& versaoFonte)
{
    return {versaoFonte == u"1" ? QStringLiteral("00") : QStringLiteral("001"), QStringLiteral("0000")};
}

// Runs in the caller's transaction, so the link is undone together with the entry if a later step
// fails.
void vincularFonteConta(db::Database& banco, db::Transaction& t, int conta, const QString& fonte)
{
    banco.execute(kSqlVincularFonteLancamento, {{"conta", conta}, {"fonte", fonte}}, &t);
}

// An unknown code gives an empty answer, so callers test existe before trusting the other fields.
ContaLancamento lerContaLancamento(db::Database& banco, int codigo)
{
    db::Query q(banco);
    q.setSql(kSqlContaContabil);
    q.bind(QStringLiteral("codigo"), codigo);
    q.open();
    if (q.isEmpty())
        return {};
    return {true, q.field(QStringLiteral("CONTABIL_PCASP")).asString(),
            q.field(QStringLiteral("TIPOCONTA")).asString().trimmed() == u"1"};
}

// The checks run in stages and the first stage that fails answers alone: same account, PCASP
// groups, date and cash fields, then the mandatory fields. `alterado` is the CODIGO of the row
// being edited, or 0 for a new one.
QStringList checarLancamentoContabil(db::Database& banco, const LancamentoContabil& l, const QString& competencia,
                                     int alterado)
{
    // Two accounts left at 0 are not reported as the same account; they go on to the
    // mandatory-field check.
    if (l.codConta != 0 && l.codConta == l.chave)
        return {kMsgMesmaContaDebitoCredito};
    const ContaLancamento deb = lerContaLancamento(banco, l.codConta), cred = lerContaLancamento(banco, l.chave);
    // When either account is not found the group rules are skipped, and the missing account is
    // refused further down by the mandatory-field check.
    if (deb.existe && cred.existe) {
        const QStringList grupos = checarGruposPcasp(deb.pcasp, cred.pcasp);
        if (!grupos.isEmpty())
            return grupos;
    }
    // A date after today is accepted here: only the competência bounds it.
    const bool dataGuardada = alterado && banco.value(kSqlDataLancamento, {{"codigo", alterado}}).asDate() == l.dataMov;
    // An edited row that keeps its stored date skips the competência check, so an entry dated in
    // February can still have its value or text changed while March is active.
    QStringList campos;
    if (l.dataMov.isValid() && !dataGuardada) {
        const QString m = checarDataCompetencia(l.dataMov, competencia);
        if (!m.isEmpty())
            campos << m;
    }
    // The competência is "mmaaaa", so "032024" gives the year 2024 here.
    campos << checarCamposCaixa(l.valor, l.tpPago, l.detalheFt, competencia.mid(2, 4).toInt());
    if (!campos.isEmpty())
        return campos;
    const auto atributo = [](const QString& a) { return a == u"F" || a == u"P"; };
    // One message covers every condition in this chain. An invalid date, which the competência
    // check above lets through, is refused here, and so is a bank account on either side. The
    // history needs at least 6 characters after trimming. The && order means the creditor and
    // group queries run only when the conditions before them hold.
    const bool preenchido =
        deb.existe && !deb.bancaria && cred.existe && !cred.bancaria && fornecedorCadastrado(banco, l.fornecedor) &&
        atributo(l.atributoDeb) && atributo(l.atributoCred) && l.dataMov.isValid() && l.valor > Currency() &&
        l.historico.trimmed().size() > 5 && banco.value(kSqlGrupoExiste, {{"grupo", l.grupo}}).asInteger() > 0 &&
        (l.ftExercicio == 1 || l.ftExercicio == 2);
    return preenchido ? QStringList() : QStringList{kMsgCampoObrigatorio};
}

// Answers the CODIGO of the row: the new one for an insert, or `alterado` itself for an edit.
int gravarLancamentoContabil(db::Database& banco, const LancamentoContabil& l, const OperadorCaixa& op,
                             const QString& versaoFonte, int alterado, const std::function<void()>& antesDaLinha)
{
    const QStringList erros = checarLancamentoContabil(banco, l, op.competencia, alterado);
    if (!erros.isEmpty())
        throw RecusaCaixa(erros.join(u'\n'));
    QString fonte = l.tpPago, detalhe = l.detalheFt;
    // The default fonte and detail apply only to a new entry with no fonte typed; an edit writes
    // the fonte it was given, even an empty one.
    const bool fontePadrao = fonte.isEmpty() && !alterado;
    if (fontePadrao) {
        const FontePadraoLancamento padrao = fontePadraoLancamento(versaoFonte);
        fonte = padrao.fonte;
        detalhe = padrao.detalhe;
    }
    int codigo = alterado;
    // The block can be repeated after a lock conflict, so it must give the same result each time:
    // `codigo` is simply overwritten, and antesDaLinha may be called again.
    executarSerializadoCaixa(banco, [&](db::Transaction& t) {
        if (alterado) {
            const int n = banco.execute(kSqlAlterar,
                                        {{"oe", l.oe},
                                         {"codconta", l.codConta},
                                         {"chave", l.chave},
                                         {"tppago", fonte},
                                         {"detalhe", detalhe},
                                         {"deb", l.atributoDeb},
                                         {"cred", l.atributoCred},
                                         {"ft", l.ftExercicio},
                                         {"fornecedor", l.fornecedor},
                                         {"grupo", l.grupo},
                                         {"data", l.dataMov},
                                         {"valor", l.valor},
                                         {"historico", l.historico.left(255)},
                                         {"operador", op.cpf},
                                         {"nome", op.nome.left(15)},
                                         {"codigo", alterado}},
                                        &t);
            // No row was updated: the code is gone, or it belongs to a row whose RD is not 4.
            if (n == 0)
                throw RecusaCaixa(QStringLiteral("Arquivo não localizado para edição."));
            // Leaves only the lambda; `codigo` still holds `alterado` and is returned below.
            return;
        }
        if (fontePadrao)
            vincularFonteConta(banco, t, l.codConta, fonte);
        // Called inside the transaction before the CODIGO is taken, so an exception thrown here
        // stops the insert.
        if (antesDaLinha)
            antesDaLinha();
        // CODIGO is left out because gravarLinhaCaixaComoEsta takes the next one in this same
        // transaction. HISTORICO and NOME_EMITENTE are cut to the same lengths as in the update.
        const LinhaCaixa linha{{"RD", 4},
                               {"OE", l.oe},
                               {"CODCONTA", l.codConta},
                               {"CHAVE", l.chave},
                               {"ATRIBUTO_SF_DEB", l.atributoDeb},
                               {"ATRIBUTO_SF_CRED", l.atributoCred},
                               {"TPPAGO", fonte},
                               {"DETALHE_FT", detalhe},
                               {"FT_EXERCICIO", l.ftExercicio},
                               {"FORNECEDOR", l.fornecedor},
                               {"TPLANCAMENTO", l.grupo},
                               {"DATAMOV", l.dataMov},
                               {"VALOR", l.valor},
                               {"HISTORICO", l.historico.left(255)},
                               {"DC", QStringLiteral("-")},
                               {"RETENCAO", QStringLiteral("N")},
                               {"MMAA", op.competencia},
                               {"OPERADOR", op.cpf},
                               {"NOME_EMITENTE", op.nome.left(15)},
                               {"DATACAD", op.hoje}};
        // TPLANCAMENTO holds the work group here, not a reversal flag:
        // the row is inserted as it stands.
        codigo = gravarLinhaCaixaComoEsta(banco, t, linha);
    });
    return codigo;
}

// Answers false when no row matched. No rule about the registration date is applied here.
bool excluirLancamentoContabil(db::Database& banco, int codigo)
{
    int n = 0;
    banco.atomically([&](db::Transaction& t) {
        n = banco.execute(QStringLiteral("delete from TBCAIXA where RD = 4 and CODIGO = :codigo"), {{"codigo", codigo}},
                          &t);
    });
    return n > 0;
}

// Conditions are appended first and the order by must come last, which is why the name and
// document filters, each with its own order, return at once. When several filters are filled, the
// credit account wins over the debit one, the name over the documents, and the CPF over the CNPJ.
ConsultaLancamentoContabil consultaLancamentosContabeis(const FiltroLancamentoContabil& f)
{
    ConsultaLancamentoContabil c{kSqlLista, {{"rd", f.rd}}};
    if (f.grupo) {
        c.sql += QStringLiteral(" and c.TPLANCAMENTO = :grupo");
        c.params.push_back({"grupo", f.grupo});
    }
    if (!f.contaCredito.isEmpty()) {
        // At most 9 digits keeps toInt in range: 999999999 fits a 32-bit int, while a 10-digit
        // number may not and would turn into 0.
        if (!somenteDigitos(f.contaCredito) || f.contaCredito.size() > 9)
            throw RecusaCaixa(kMsgCodigoNumerico);
        c.sql += QStringLiteral(" and c.CHAVE = :conta");
        c.params.push_back({"conta", f.contaCredito.toInt()});
    } else if (!f.contaDebito.isEmpty()) {
        if (!somenteDigitos(f.contaDebito) || f.contaDebito.size() > 9)
            throw RecusaCaixa(kMsgCodigoNumerico);
        // Both account filters can use the name :conta because only one of the two branches runs.
        c.sql += QStringLiteral(" and c.CODCONTA = :conta");
        c.params.push_back({"conta", f.contaDebito.toInt()});
    }
    if (!f.contaContabil.isEmpty()) {
        // Typed as a long text: more characters than the column matches nothing.
        c.sql += QStringLiteral(" and (c.CODCONTA in (select CODIGO from TBPCONTAS where CONTABIL_PCASP like %1 escape "
                                "'\\') or c.CHAVE in (select CODIGO from TBPCONTAS where CONTABIL_PCASP like %1 "
                                "escape '\\'))")
                     .arg(TextoLivre(QStringLiteral("pcasp")));
        // The text is cut before escaping, so the cut cannot split an escape pair, and the % is
        // added after it so that it stays a wildcard. The filter finds entries with a matching
        // account on either side.
        c.params.push_back({"pcasp", escaparLike(f.contaContabil.left(40)) + u'%'});
    }
    if (!f.nome.isEmpty()) {
        // Rows without a registered creditor have a null NOME, so they drop out of the list once a
        // name is typed.
        c.sql += QStringLiteral(" and f.NOME like :nome escape '\\' order by f.NOME");
        c.params.push_back({"nome", escaparLike(f.nome) + u'%'});
        return c;
    }
    if (!f.cpf.isEmpty() || !f.cnpj.isEmpty()) {
        c.sql += QStringLiteral(" and f.CPFCNPJ like cast(:doc as varchar(40)) escape '\\' order by f.CPFCNPJ");
        // A CPF is stored with "000" in front, so typing 123 searches for "000123%"; a CNPJ is
        // searched as typed.
        c.params.push_back({"doc", escaparLike(f.cpf.isEmpty() ? f.cnpj : QStringLiteral("000") + f.cpf) + u'%'});
        return c;
    }
    // The order goes into the SQL as text and cannot be bound, so only an exact match with one of
    // these strings is used; anything else sorts by CODIGO.
    static const QStringList ordens{QStringLiteral(" order by c.CODIGO"), QStringLiteral(" order by f.NOME"),
                                    QStringLiteral(" order by c.VALOR, c.DATAMOV"),
                                    QStringLiteral(" order by c.TPLANCAMENTO")};
    c.sql += ordens.contains(f.ordem) ? f.ordem : ordens.first();
    return c;
}

// Reads the same TBORGAO rows that kSqlGrupoExiste counts, so a group chosen from this list passes
// the group condition of the save.
std::vector<GrupoLancamento> gruposLancamentoContabil(db::Database& banco)
{
    db::Query q(banco);
    q.setSql(QStringLiteral("select GRUPO_CONT, DESCR from TBORGAO where AUTARQUIA = 'S' order by CODIGO"));
    q.open();
    std::vector<GrupoLancamento> r;
    for (; !q.eof(); q.next())
        r.push_back({q.field(0).asInt(), q.field(1).asString().trimmed()});
    return r;
}

// Each answer is true for "P" and false for any other content, "F" and null included.
AtributosLancamento atributosLancamentoContabil(db::Database& banco, int codigo)
{
    db::Query q(banco);
    q.setSql(QStringLiteral("select ATRIBUTO_SF_DEB, ATRIBUTO_SF_CRED from TBCAIXA where RD = 4 and CODIGO = :c"));
    q.bind(QStringLiteral("c"), codigo);
    q.open();
    if (q.isEmpty())
        return {};
    // Trimmed so that padding from a fixed-width column does not hide the "P".
    const auto permanente = [&q](const char* c) {
        return q.field(QString::fromLatin1(c)).asString().trimmed() == u"P";
    };
    return {permanente("ATRIBUTO_SF_DEB"), permanente("ATRIBUTO_SF_CRED")};
}

} // namespace tavrin
