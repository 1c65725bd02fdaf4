/*
 * Maintains the chart of accounts stored in TBPCONTAS: it builds or loads a ContaPlano, adapts it
 * to its account type, checks it, writes it and deletes it. The form's path runs from novaConta or
 * lerConta, through aplicarTipoConta and proporGrupoPcasp, to gravarConta, which normalizes the
 * fields, gathers the failures of verificarConta and then writes inside one transaction.
 * parametrosConta is the single mapping from the struct to the columns, shared by the rule checks,
 * the insert and the update. The remaining functions supply list and search SQL, column titles and
 * the fonte lists, and hold no state between calls.
 */
#include "registries/PlanoContas.h"

#include "core/Contexto.h"
#include "registries/VersoesExercicio.h"

#include "core/GrupoPcasp.h"
#include "core/Interaction.h"
#include "db/DbError.h"
#include "db/FalhaBanco.h"
#include "db/Query.h"
#include "registries/CadastrarReceitaInexistente.h"
#include "registries/RegrasCadastros.h"
#include "registries/RegrasGravacao.h"
#include "registries/RegrasReceitas.h"

namespace tavrin {

namespace {

const QString kSqlPrimeiraContaAntiga = QStringLiteral(R"(select first 1 CODCONTA from TBCONTABIL order by CODCONTA)");
const QString kSqlConta = QStringLiteral(R"(select * from TBPCONTAS where CODIGO = :codigo)");
// The order by is what lets proximoCodigoConta find a gap in one pass. Codes of zero or below are
// left out because that scan starts expecting 1 and would stop on them at once.
const QString kSqlCodigos = QStringLiteral(R"(select CODIGO from TBPCONTAS where CODIGO > 0 order by CODIGO)");
const QString kSqlCodigoUsado = QStringLiteral(R"(select count(*) from TBPCONTAS where CODIGO = :codigo)");
const QString kSqlFontesConta =
    QStringLiteral(R"(select TPPAGO from TBTPPAGO where PCONTAS = :codigo order by TPPAGO)");
const QString kSqlMesmaReceita = QStringLiteral(R"(
select CODIGO, DESCRICAO from TBPCONTAS where NREC = :nrec and CODIGO <> :codigo order by CODIGO)");
// The excluded codes 1, 2, 3 and 5 are the ones definirTipoRetencao assigns by itself for RETENCAO
// "1" to "4", so the pick list offers only the types that need a choice.
const QString kSqlTiposRetencao = QStringLiteral(R"(
select CODIGO, DESCRICAO from TBTIPO_RETENCAO where CODIGO not in (1, 2, 3, 5) and UF = :uf order by CODIGO)");
// Insert and update both take their values from parametrosConta, matched by parameter name. A new
// column has to be added to both statements, to that map, to ContaPlano and to lerConta; left out
// of lerConta, an altered account would be saved with the struct's default over its stored value.
const QString kSqlInserirConta = QStringLiteral(R"(
insert into TBPCONTAS (CODIGO, CODCONTA, CONTABIL_PCASP, GRUPOPCASP, DESCRICAO, ACEITALAN, EXTRAORC, RPEXERCICIO,
       BANCO, AGENCIA, CONTA, NS, CA, GRUPO_CONTA, SAGRESREC, SAGRESDESP, TIPOCONTA, TRANSFERENCIA, DATACAD, NREC,
       RETENCAO, FUNCAO, MMAA, TPESPECIAL, CODCONTARPPS, UG_SAGRES, ANO_RP, OPERADOR, TIPO_RETENCAO, COD_EXERCANT,
       TIPO_CC, COVID, CONVENIO)
values (:CODIGO, :CODCONTA, :CONTABIL_PCASP, :GRUPOPCASP, :DESCRICAO, :ACEITALAN, :EXTRAORC, :RPEXERCICIO,
       :BANCO, :AGENCIA, :CONTA, :NS, :CA, :GRUPO_CONTA, :SAGRESREC, :SAGRESDESP, :TIPOCONTA, :TRANSFERENCIA, :DATACAD,
       :NREC, :RETENCAO, :FUNCAO, :MMAA, :TPESPECIAL, :CODCONTARPPS, :UG_SAGRES, :ANO_RP, :OPERADOR, :TIPO_RETENCAO,
       :COD_EXERCANT, :TIPO_CC, :COVID, :CONVENIO))");
const QString kSqlAlterarConta = QStringLiteral(R"(
update TBPCONTAS set CODCONTA = :CODCONTA, CONTABIL_PCASP = :CONTABIL_PCASP, GRUPOPCASP = :GRUPOPCASP,
       DESCRICAO = :DESCRICAO, ACEITALAN = :ACEITALAN, EXTRAORC = :EXTRAORC, RPEXERCICIO = :RPEXERCICIO,
       BANCO = :BANCO, AGENCIA = :AGENCIA, CONTA = :CONTA, NS = :NS, CA = :CA, GRUPO_CONTA = :GRUPO_CONTA,
       SAGRESREC = :SAGRESREC, SAGRESDESP = :SAGRESDESP, TIPOCONTA = :TIPOCONTA, TRANSFERENCIA = :TRANSFERENCIA,
       DATACAD = :DATACAD, NREC = :NREC, RETENCAO = :RETENCAO, FUNCAO = :FUNCAO, MMAA = :MMAA,
       TPESPECIAL = :TPESPECIAL, CODCONTARPPS = :CODCONTARPPS, UG_SAGRES = :UG_SAGRES, ANO_RP = :ANO_RP,
       OPERADOR = :OPERADOR, TIPO_RETENCAO = :TIPO_RETENCAO, COD_EXERCANT = :COD_EXERCANT, TIPO_CC = :TIPO_CC,
       COVID = :COVID, CONVENIO = :CONVENIO
 where CODIGO = :CODIGO)");
// Fontes never moved from the account go; those with movements stay even
// when taken out of the list.
const QString kSqlLimparFontes = QStringLiteral(R"(
delete from TBTPPAGO where PCONTAS = :codigo
   and TPPAGO not in (select distinct TPPAGO from TBCAIXA where CODCONTA = :codigo and TPPAGO is not null))");
// Counted before each insert in sincronizarFontes, because the clean-up leaves in place the fontes
// that have movements.
const QString kSqlTemFonte =
    QStringLiteral(R"(select count(*) from TBTPPAGO where PCONTAS = :codigo and TPPAGO = :fonte)");
const QString kSqlInserirFonte =
    QStringLiteral(R"(insert into TBTPPAGO (PCONTAS, TPPAGO, ATIVA) values (:codigo, :fonte, 'S'))");
const QString kSqlReferenciasCaixa = QStringLiteral(R"(
select count(*) from TBCAIXA where CODCONTA = :codigo or CHAVE = :codigo)");
// Rows that name an account with no key binding them to it: its
// reconciliation items, its bank-statement lines and the assets filed
// under it.
const QString kSqlOutrasReferencias = QStringLiteral(R"(
select (select count(*) from TBCONCILIACAO where PCONTAS = :codigo)
     + (select count(*) from TBCONFCONCILIACAO where CODCONTA = :codigo)
     + (select count(*) from TBBENS where PCONTAS = :codigo)
  from RDB$DATABASE)");
// The account's rules whose failures the window lists after the fontes.
const QStringList kRegrasContaAposFontes = {QStringLiteral("conta.codigo-receita"),
                                            QStringLiteral("conta.codigos-extra"), QStringLiteral("conta.ano-rp"),
                                            QStringLiteral("conta.empenhos-a-pagar")};
const QString kSqlApagarFontes = QStringLiteral(R"(delete from TBTPPAGO where PCONTAS = :codigo)");
const QString kSqlApagarMovExercAnt = QStringLiteral(R"(delete from TBMOVEXERCANT where PCONTAS = :codigo)");
const QString kSqlApagarRetencaoUG = QStringLiteral(R"(delete from TBRETENCAO_UG where PCONTAS = :codigo)");
const QString kSqlApagarConta = QStringLiteral(R"(delete from TBPCONTAS where CODIGO = :codigo)");

// Carries no where or order by, so each sqlListaContas case can append its own; the appended
// pieces start with a space for that reason.
const QString kSqlListaBase = QStringLiteral("select * from TBPCONTAS");
const QString kOrdemPadrao = QStringLiteral(" order by CONTABIL_PCASP, GRUPOPCASP, CODIGO");

// Blank text, spaces included, is stored as NULL, so a query can test the column with "is null".
// Text that has content is passed on exactly as it came, with its outer spaces.
db::Value textoOuNuloConta(const QString& s)
{
    return s.trimmed().isEmpty() ? db::Value() : db::Value(s);
}
db::Value inteiroOuNulo(const std::optional<int>& v)
{
    return v ? db::Value(*v) : db::Value();
}
// The reading counterpart of inteiroOuNulo: NULL becomes nullopt rather than 0, so an unset number
// survives a load and a save as NULL.
std::optional<int> inteiro(const db::Value& v)
{
    return v.isNull() ? std::nullopt : std::optional<int>(v.asInt());
}

// Builds the full row for the insert, the update and the rule checks; in the update CODIGO serves
// as the where key. MMAA and OPERADOR are not taken from the struct: the first is derived from
// DATACAD (5 March 2024 gives "032024") and the second is the operator of the current session, so
// each save stamps who made it. An absent COD_EXERCANT falls back to the account's own code.
db::Params parametrosConta(const ContaPlano& c)
{
    return {{"CODIGO", c.CODIGO},
            {"CODCONTA", c.CODCONTA},
            {"CONTABIL_PCASP", textoOuNuloConta(c.CONTABIL_PCASP)},
            {"GRUPOPCASP", textoOuNuloConta(c.GRUPOPCASP)},
            {"DESCRICAO", c.DESCRICAO},
            {"ACEITALAN", c.ACEITALAN},
            {"EXTRAORC", c.EXTRAORC},
            {"RPEXERCICIO", textoOuNuloConta(c.RPEXERCICIO)},
            {"BANCO", textoOuNuloConta(c.BANCO)},
            {"AGENCIA", textoOuNuloConta(c.AGENCIA)},
            {"CONTA", textoOuNuloConta(c.CONTA)},
            {"NS", c.NS},
            {"CA", c.CA},
            {"GRUPO_CONTA", inteiroOuNulo(c.GRUPO_CONTA)},
            {"SAGRESREC", textoOuNuloConta(c.SAGRESREC)},
            {"SAGRESDESP", textoOuNuloConta(c.SAGRESDESP)},
            {"TIPOCONTA", c.TIPOCONTA},
            {"TRANSFERENCIA", c.TRANSFERENCIA},
            {"DATACAD", c.DATACAD},
            {"NREC", textoOuNuloConta(c.NREC)},
            {"RETENCAO", c.RETENCAO},
            {"FUNCAO", textoOuNuloConta(c.FUNCAO)},
            {"MMAA", c.DATACAD.toString(QStringLiteral("MMyyyy"))},
            {"TPESPECIAL", c.TPESPECIAL},
            {"CODCONTARPPS", textoOuNuloConta(c.CODCONTARPPS)},
            {"UG_SAGRES", textoOuNuloConta(c.UG_SAGRES)},
            {"ANO_RP", textoOuNuloConta(c.ANO_RP)},
            {"OPERADOR", ctx().CpfOperador},
            {"TIPO_RETENCAO", inteiroOuNulo(c.TIPO_RETENCAO)},
            {"COD_EXERCANT", c.COD_EXERCANT.value_or(c.CODIGO)},
            {"TIPO_CC", inteiroOuNulo(c.TIPO_CC)},
            {"COVID", textoOuNuloConta(c.COVID)},
            {"CONVENIO", textoOuNuloConta(c.CONVENIO)}};
}

// The revenue code already collected by another account: the user may
// repeat it; a No adds its line to the refusal.
bool receitaRepetidaAceita(db::Database& banco, const GravacaoConta& g)
{
    const ContaPlano& c = g.conta;
    db::Query q(banco);
    q.setSql(kSqlMesmaReceita);
    // An altered account must not be reported as a repetition of itself, so its code is excluded.
    // A new one has no code yet, and -1 excludes none of the positive codes.
    q.bind("nrec", c.NREC).bind("codigo", g.modo == ModoConta::Alteracao ? c.CODIGO : -1);
    q.open();
    if (q.isEmpty())
        return true;
    // Only the first match, the one with the lowest code, is named in the question, even when
    // several accounts share the revenue code.
    const QString codigo = QString::number(q.field("CODIGO").asInteger());
    return ui().question(kCaptionSistema,
                         c.NREC + QStringLiteral(" - Código de receita já cadastrado no Plano de Contas.\r") + codigo +
                             QStringLiteral(" - ") + q.field("DESCRICAO").asString() +
                             QStringLiteral("\rDeseja cadatrar essa receita novamente?"));
}

// Only entities of Rio Grande do Norte keep the retention type; "other
// consignments" are picked among the state's own types.
void definirTipoRetencao(db::Database& banco, ContaPlano& c)
{
    if (!estadoRioGrandeDoNorte(ctx().TituloEstado))
        return;
    // The numbering of RETENCAO differs from that of TIPO_RETENCAO: "1" becomes 2, "2" becomes 1,
    // "3" stays 3 and "4" becomes 5. The two fields cannot be copied into one another.
    static const QHash<QString, int> tipos = {{"1", 2}, {"2", 1}, {"3", 3}, {"4", 5}};
    if (c.RETENCAO == QStringLiteral("0") || c.RETENCAO.isEmpty())
        c.TIPO_RETENCAO.reset();
    else if (tipos.contains(c.RETENCAO))
        c.TIPO_RETENCAO = tipos.value(c.RETENCAO);
    else if (c.RETENCAO == QStringLiteral("5")) {
        db::Query q(banco);
        q.setSql(kSqlTiposRetencao);
        q.bind("uf", QStringLiteral("RN"));
        q.open();
        QStringList itens;
        QList<int> codigos;
        // Position of the preselected item. When the account already holds one of the listed types
        // the picker opens on it: with codes 4, 7 and 9 and a stored 7, atual ends as 1. Otherwise
        // the first item is preselected.
        int atual = 0;
        for (; !q.eof(); q.next()) {
            codigos << q.field("CODIGO").asInt();
            itens << QString::number(codigos.last()) + QStringLiteral(" - ") + q.field("DESCRICAO").asString();
            if (c.TIPO_RETENCAO == codigos.last())
                atual = int(codigos.size()) - 1;
        }
        // With no types to offer, the account keeps the type it had; the same happens below when
        // the picker returns no choice.
        if (itens.isEmpty())
            return;
        // codigos and itens are filled in step, so the index picked among the texts gives the code
        // directly.
        if (const auto escolha = ui().pick(kCaptionSistema, QStringLiteral("Tipo de Retenção"), itens, atual))
            c.TIPO_RETENCAO = codigos.value(*escolha);
    }
}

// Brings TBTPPAGO in line with the list, inside the caller's transaction. Suppose the account has
// 001 with movements plus 002 and 003 without, and the list is 001 and 004: the clean-up deletes
// 002 and 003, 001 is found and left alone, and 004 is inserted. An empty list changes nothing, so
// the stored fontes remain.
void sincronizarFontes(db::Database& banco, db::Transaction& t, int codigo, const QStringList& fontes)
{
    if (fontes.isEmpty())
        return;
    try {
        // The delete does not look at the list: an unmoved fonte that is still listed goes too and
        // is inserted again below with ATIVA 'S', while one with movements keeps its row as it
        // was. The "is not null" in the subquery is essential, since a single NULL there would
        // make "not in" never true and nothing would be deleted.
        banco.execute(kSqlLimparFontes, {{"codigo", codigo}}, &t);
    } catch (const db::DbError&) {
        // A fonte row the clean-up cannot remove stays; the missing ones still come.
    }
    // The count runs in the same transaction as the inserts, so a code that appears twice in the
    // list is found the second time and inserted once.
    for (auto it = fontes.crbegin(); it != fontes.crend(); ++it)
        if (banco.value(kSqlTemFonte, {{"codigo", codigo}, {"fonte", *it}}, &t).asInteger() == 0)
            banco.execute(kSqlInserirFonte, {{"codigo", codigo}, {"fonte", *it}}, &t);
}

// The code of a new account, or nullopt (with the warning) when the typed
// converter is taken.
std::optional<int> codigoNovaConta(db::Database& banco, db::Transaction& t, const GravacaoConta& g)
{
    // Passing the transaction makes the search for a free code part of the save that will use it.
    if (!g.conversor)
        return proximoCodigoConta(banco, &t);
    bool ok = false;
    // Text that is no number, zero or a negative number becomes code 1, which then faces the same
    // check as a typed code: "57" is tried as 57, "abc" as 1.
    int codigo = g.conversor->trimmed().toInt(&ok);
    if (!ok || codigo <= 0)
        codigo = 1;
    if (banco.value(kSqlCodigoUsado, {{"codigo", codigo}}, &t).asInteger() > 0) {
        ui().warning(kMsgConversorCadastrado);
        return std::nullopt;
    }
    return codigo;
}

} // namespace

// The wildcards are joined on in the SQL, so the caller binds the bare text; an empty text matches
// every account that has a description. This constant can be used from other files because the
// header declares it extern: a const at namespace scope would otherwise be local to this one.
const QString kSqlContasPorDescricao = QStringLiteral(R"(
select * from TBPCONTAS where DESCRICAO like '%' || :texto || '%' order by DESCRICAO)");
// "starting with" compares the text literally, so a % or _ typed by the user is an ordinary
// character here, unlike in the like search above.
const QString kSqlContasPorNumero = QStringLiteral(R"(
select * from TBPCONTAS where CONTA starting with :texto order by DESCRICAO)");

// The registry's own titles of the columns; those it leaves untitled keep a
// reading of their meaning.
void rotularColunasPlano(db::Dataset& contas)
{
    static const std::pair<const char*, const char*> rotulos[] = {
        {"CODIGO", "Código"},
        {"CODCONTA", "Código Contábil"},
        {"CONTABIL_PCASP", "Contábil PCASP"},
        {"GRUPOPCASP", "Grupo"},
        {"DESCRICAO", "Descrição"},
        {"ACEITALAN", "Aceita Lançamento"},
        {"EXTRAORC", "Ex. Orç."},
        {"RPEXERCICIO", "Empenhos a Pagar"},
        {"BANCO", "Banco"},
        {"AGENCIA", "Agência"},
        {"CONTA", "Conta"},
        {"NS", "Natureza do Saldo"},
        {"CA", "Ativa"},
        {"GRUPO_CONTA", "Grupo"},
        {"SAGRESREC", "Receita Extra (SAGRES)"},
        {"SAGRESDESP", "Despesa Extra (SAGRES)"},
        {"TIPOCONTA", "Tipo da Conta"},
        {"TRANSFERENCIA", "Transf."},
        {"DATACAD", "Data de Cadastro"},
        {"NREC", "Código/Receita"},
        {"RETENCAO", "Retenção"},
        {"FUNCAO", "Cód. Função"},
        {"VALORANTC", "Crédito Anterior"},
        {"VALORANTD", "Débito Anterior"},
        {"VANOD", "Débito no Ano"},
        {"VANOC", "Crédito no Ano"},
        {"DEBITO", "Débito no Mês"},
        {"CREDITO", "Crédito no Mês"},
        {"BIMESTREDEB", "Débito no Bimestre"},
        {"BIMESTRECRE", "Crédito no Bimestre"},
        {"MMAA", "Compet."},
        {"TPESPECIAL", "Especialidade"},
        {"CODCONTARPPS", "Código Contábil RPPS"},
        {"UG_SAGRES", "Unid. Gestora (Transf)"},
        {"ANO_RP", "Ano de R.P."},
        {"VCANCELAMENTODEB", "Cancelamento Débito"},
        {"VCANCELAMENTOCRED", "Cancelamento Crédito"},
        {"OPERADOR", "Operador"},
        {"TIPO_RETENCAO", "Tipo de Retenção"},
        {"COD_EXERCANT", "Cód. Red. Exerc. Anterior"},
        {"TIPO_CC", "Tipo C.C."},
        {"COVID", "COVID-19"},
        {"CONVENIO", "Nº Convênio"},
    };
    // Columns the dataset lacks are skipped, so the same table serves a query that selects only
    // part of TBPCONTAS. The titles are decoded as UTF-8 because of their accents; the column
    // names are plain ASCII.
    for (const auto& [coluna, rotulo] : rotulos)
        if (contas.fieldIndex(QString::fromLatin1(coluna)) >= 0)
            contas.field(QString::fromLatin1(coluna)).setLabel(QString::fromUtf8(rotulo));
}

// The key has to match :texto in both search statements; since each statement adds its own
// matching, one binding fits either.
db::Params parametrosBusca(const QString& texto)
{
    return {{"texto", texto}};
}

QString sqlListaContas(OrdemContas ordem)
{
    switch (ordem) {
    case OrdemContas::CodigoReduzido:
        return kSqlListaBase + QStringLiteral(" order by CODIGO");
    case OrdemContas::CodigoContabil:
        return kSqlListaBase + kOrdemPadrao;
    case OrdemContas::Descricao:
        return kSqlListaBase + QStringLiteral(" order by DESCRICAO");
    case OrdemContas::NumeroConta:
        return kSqlListaBase + QStringLiteral(" order by CONTA");
    }
    // Reached only with a value outside the enumerators; the list then takes the default order.
    return kSqlListaBase + kOrdemPadrao;
}

QString sqlListaContas(SelecaoContas selecao)
{
    switch (selecao) {
    case SelecaoContas::Todas:
        return kSqlListaBase + kOrdemPadrao;
    case SelecaoContas::Bancarias:
        return kSqlListaBase + QStringLiteral(" where CONTA is not null and TIPOCONTA = '1' order by CONTA");
    case SelecaoContas::ExtraOrcamentarias:
        return kSqlListaBase + QStringLiteral(" where EXTRAORC <> 0") + kOrdemPadrao;
    case SelecaoContas::Receita:
        // Sorting by NREC first puts accounts that share a revenue code next to each other.
        return kSqlListaBase +
               QStringLiteral(" where TIPOCONTA = '2' order by NREC, CONTABIL_PCASP, GRUPOPCASP, CODIGO");
    case SelecaoContas::Transferencia:
        return kSqlListaBase + QStringLiteral(" where TRANSFERENCIA <> 0") + kOrdemPadrao;
    case SelecaoContas::RestosAPagar:
        return kSqlListaBase + QStringLiteral(" where EXTRAORC in (4, 5)") + kOrdemPadrao;
    }
    return kSqlListaBase + kOrdemPadrao;
}

// Changes the account and returns which controls stay open, starting from the defaults of
// CamposConta. Values under "nova" are suggestions and are set on a new account only; the others
// are imposed on every run, so altering an old account also clears what its type does not allow.
// TIPOCONTA itself is never assigned here, which keeps the reference tipo steady through the
// branches.
CamposConta aplicarTipoConta(ContaPlano& c, bool nova, QStringList& fontesUsadas)
{
    CamposConta e;
    const QString& tipo = c.TIPOCONTA;
    // The account group belongs to bank accounts alone. Fontes are kept for type 7 as well, which
    // opens the fonte lists further down; for other types the caller's list is emptied.
    if (tipo != QStringLiteral("1")) {
        c.GRUPO_CONTA.reset();
        e.grupoConta = false;
        if (tipo != QStringLiteral("7"))
            fontesUsadas.clear();
    }
    auto travarExtra = [&] {
        c.SAGRESREC.clear();
        c.SAGRESDESP.clear();
        e.codigosExtra = false;
    };
    auto semExtraorc = [&] {
        c.EXTRAORC = 0;
        e.extraorc = false;
    };
    auto semRP = [&] {
        c.RPEXERCICIO = QStringLiteral("N");
        e.rpExercicio = false;
    };
    auto semReceita = [&] {
        c.NREC.clear();
        e.receita = false;
    };
    if (tipo == QStringLiteral("1")) {
        if (nova) {
            c.NS = QStringLiteral("0");
            c.TIPO_CC = 1;
        }
        // These three start closed in CamposConta, so a type that uses them has to open them
        // explicitly.
        e.bancaria = e.fontes = e.convenio = true;
        semExtraorc();
        semRP();
        c.RETENCAO = QStringLiteral("0");
        e.retencao = false;
        c.TRANSFERENCIA = 0;
        e.transferencia = false;
        semReceita();
        travarExtra();
        c.FUNCAO.clear();
    } else if (tipo == QStringLiteral("2") || tipo == QStringLiteral("4")) {
        if (nova) {
            c.NS = QStringLiteral("0");
            c.RETENCAO = QStringLiteral("0");
            c.TRANSFERENCIA = 0;
        }
        semExtraorc();
        semRP();
        travarExtra();
        c.FUNCAO.clear();
    } else if (tipo == QStringLiteral("3")) {
        if (nova) {
            c.NS = QStringLiteral("1");
            c.RETENCAO = QStringLiteral("0");
            c.TRANSFERENCIA = 0;
        }
        semExtraorc();
        semReceita();
        travarExtra();
        e.convenio = true;
    } else if (tipo == QStringLiteral("5") || tipo == QStringLiteral("6")) {
        // Inside this branch EXTRAORC is preset but stays open to the user. A new type-5 account
        // starts at 1, while an existing one with EXTRAORC 4 keeps 4 and, at the end of the
        // function, its ANO_RP.
        if (nova) {
            c.EXTRAORC = 1;
            c.NS = QStringLiteral("2");
            c.RETENCAO = QStringLiteral("0");
        }
        semRP();
        c.TRANSFERENCIA = 0;
        e.transferencia = false;
        semReceita();
        c.FUNCAO.clear();
    } else if (tipo == QStringLiteral("7")) {
        e.fontes = true;
    }
    // Has to follow the type branches, because they may have just changed EXTRAORC. Options 0 and
    // 1 carry no year: ANO_RP is cleared and its field closed; other options open it.
    if (c.EXTRAORC == 0 || c.EXTRAORC == 1)
        c.ANO_RP.clear();
    e.anoRP = !(c.EXTRAORC == 0 || c.EXTRAORC == 1);
    return e;
}

bool aceitarExtraOrcamentaria(ContaPlano& c, int extraorc)
{
    if (extraorc == 0 && (c.TIPOCONTA == QStringLiteral("5") || c.TIPOCONTA == QStringLiteral("6"))) {
        ui().info(kMsgExtraDiferenteDeZero);
        c.EXTRAORC = 1;
        return false;
    }
    // From here on the option is accepted; the year is dropped for 0 and 1 by the same rule
    // aplicarTipoConta applies.
    c.EXTRAORC = extraorc;
    if (extraorc == 0 || extraorc == 1)
        c.ANO_RP.clear();
    return true;
}

namespace {

const QString kSqlGrupoLegislativo =
    QStringLiteral("select count(*) from TBORGAO where GRUPO_CONT = :grupo and PODER = '1'");
const QString kSqlGrupoPcaspExiste = QStringLiteral("select count(*) from TBGRUPOPCASP where CODIGO = :codigo");

} // namespace

QString grupoPcaspProposto(db::Database& banco, const ContaPlano& c, int grupoSessao)
{
    // The account's own group wins; aplicarTipoConta removes it from accounts that are not of type
    // 1, and those fall back to the session's group.
    const int grupo = c.GRUPO_CONTA.value_or(grupoSessao);
    const bool legislativo = banco.value(kSqlGrupoLegislativo, {{"grupo", grupo}}).asInt() > 0;
    const QString codigo = codigoGrupoPcasp(legislativo, c.TIPOCONTA, c.EXTRAORC);
    // An empty code is settled before the lookup, so the query runs only when there is a group to
    // look for.
    if (codigo.isEmpty() || banco.value(kSqlGrupoPcaspExiste, {{"codigo", codigo}}).asInt() == 0)
        return {};
    return codigo;
}

void proporGrupoPcasp(db::Database& banco, ContaPlano& c, QString& proposto, int grupoSessao)
{
    const QString novo = grupoPcaspProposto(banco, c, grupoSessao);
    // Example: with "A" proposed before and "B" proposed now, a field holding "A" or nothing
    // becomes "B", and a field holding "C" stays "C". When the new proposal is empty, a field that
    // still held the old one is emptied.
    if (c.GRUPOPCASP.trimmed().isEmpty() || c.GRUPOPCASP == proposto)
        c.GRUPOPCASP = novo;
    // Updated even when the user's group was kept, so the next call compares against the latest
    // proposal.
    proposto = novo;
}

// CODIGO stays 0 here: the real code is assigned by gravarConta inside its transaction, so an
// abandoned form uses up no number.
ContaPlano novaConta(db::Database& banco)
{
    ContaPlano c;
    c.CODCONTA = banco.value(kSqlPrimeiraContaAntiga).asString();
    c.DATACAD = dataCadastroSessao();
    c.TIPO_CC = 1;
    return c;
}

// Columns held as optional go through inteiro, which keeps NULL apart from 0. MMAA and OPERADOR
// are not loaded because parametrosConta produces them afresh at each save.
std::optional<ContaPlano> lerConta(db::Database& banco, int codigo)
{
    db::Query q(banco);
    q.setSql(kSqlConta);
    q.bind("codigo", codigo);
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    auto s = [&](const char* n) { return q.field(QString::fromLatin1(n)).asString(); };
    auto i = [&](const char* n) { return q.field(QString::fromLatin1(n)).asInt(); };
    ContaPlano c;
    c.CODIGO = i("CODIGO");
    c.CODCONTA = s("CODCONTA");
    c.CONTABIL_PCASP = s("CONTABIL_PCASP");
    c.GRUPOPCASP = s("GRUPOPCASP");
    c.DESCRICAO = s("DESCRICAO");
    c.TIPOCONTA = s("TIPOCONTA");
    c.TIPO_CC = inteiro(q.field("TIPO_CC"));
    c.BANCO = s("BANCO");
    c.AGENCIA = s("AGENCIA");
    c.CONTA = s("CONTA");
    c.GRUPO_CONTA = inteiro(q.field("GRUPO_CONTA"));
    c.CONVENIO = s("CONVENIO");
    c.NREC = s("NREC");
    c.FUNCAO = s("FUNCAO");
    c.EXTRAORC = i("EXTRAORC");
    c.ANO_RP = s("ANO_RP");
    c.SAGRESREC = s("SAGRESREC");
    c.SAGRESDESP = s("SAGRESDESP");
    c.UG_SAGRES = s("UG_SAGRES");
    c.TRANSFERENCIA = i("TRANSFERENCIA");
    c.RETENCAO = s("RETENCAO");
    c.TIPO_RETENCAO = inteiro(q.field("TIPO_RETENCAO"));
    c.TPESPECIAL = i("TPESPECIAL");
    c.NS = s("NS");
    c.CA = s("CA");
    c.ACEITALAN = s("ACEITALAN");
    c.RPEXERCICIO = s("RPEXERCICIO");
    c.COVID = s("COVID");
    c.CODCONTARPPS = s("CODCONTARPPS");
    c.COD_EXERCANT = inteiro(q.field("COD_EXERCANT"));
    c.DATACAD = q.field("DATACAD").asDate();
    return c;
}

QStringList fontesDaConta(db::Database& banco, int codigo)
{
    db::Query q(banco);
    q.setSql(kSqlFontesConta);
    q.bind("codigo", codigo);
    q.open();
    QStringList fontes;
    for (; !q.eof(); q.next())
        fontes << q.field(0).asString().trimmed();
    return fontes;
}

QList<QPair<QString, QString>> fontesAtivas(db::Database& banco, bool comTracos)
{
    db::Query q(banco);
    q.setSql(
        QStringLiteral("select CODIGO, DESCR from TBFONTE where ATIVA = 'S' and VERSAO = :versao order by CODIGO"));
    q.bind("versao", versaoFonteDoExercicio());
    q.open();
    QList<QPair<QString, QString>> lista;
    for (; !q.eof(); q.next()) {
        // Trimmed before the comparison, so a code padded with spaces by its column is still
        // recognized as "--".
        const QString codigo = q.field(0).asString().trimmed();
        if (comTracos || codigo != QStringLiteral("--"))
            lista.append({codigo, q.field(1).asString()});
    }
    return lista;
}

// Codes 1, 2, 4 stop the scan at 4 and give 3; codes 1, 2, 3 run to the end and give 4; an empty
// chart gives 1. Gaps left by deleted accounts are therefore filled again.
int proximoCodigoConta(db::Database& banco, db::Transaction* t)
{
    db::Query q(banco, t);
    q.setSql(kSqlCodigos);
    q.open();
    // Codes in order: the first that is not one more than the last seen
    // leaves a gap (repeated codes cannot happen: CODIGO is the key).
    int esperado = 1;
    for (; !q.eof(); q.next()) {
        if (q.field(0).asInt() != esperado)
            break;
        ++esperado;
    }
    return esperado;
}

// Works on text throughout, so leading zeros survive: "0012.345-x" becomes "0012345X". Accented
// letters count as letters and are kept.
QString limparCodigoBancario(const QString& texto)
{
    QString limpo;
    for (const QChar ch : texto.toUpper())
        if (ch.isLetterOrNumber())
            limpo += ch;
    return limpo;
}

QStringList verificarConta(db::Database& banco, const GravacaoConta& g)
{
    const ContaPlano& c = g.conta;
    // The account's rules, every one on the row with all its columns; the
    // window lists each failure, the fontes it offers (a list of its own, not
    // a column of the account) after the account's codes and type.
    const db::Params linha = parametrosConta(c);
    const regras::ContextoRegra contexto = contextoCadastro(banco);
    QStringList antes, depois;
    bool aposFontes = false;
    for (const regras::FalhaRegra& f : recusasCadastro(banco, QStringLiteral("TBPCONTAS"), linha)) {
        // The flag never goes back to false: from the first failure of one of the listed rules,
        // that one and all later ones go to depois. The result thus depends on the order in which
        // recusasCadastro returns the failures.
        aposFontes = aposFontes || kRegrasContaAposFontes.contains(f.regra);
        (aposFontes ? depois : antes) << f.mensagem;
    }
    // Added to antes after the loop, which places this message behind the early failures and ahead
    // of those held in depois.
    if (c.TIPOCONTA == QStringLiteral("1") && g.fontesUsadas.isEmpty())
        antes << kMsgInformeFontes;
    if (const auto f = regras::receitaSemNaturezaStn(contexto, regras::LinhaRegra(linha)))
        antes << f->mensagem;
    if (const auto f = regras::conferirRegras(regras::regrasReceitas(), QStringLiteral("TBPCONTAS"), contexto,
                                              regras::LinhaRegra(linha)))
        antes << f->mensagem;
    return antes + depois;
}

std::optional<QDate> lerDataCadastroConta(const QString& texto)
{
    const QDate data = QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy"));
    // A date that does not exist, such as 31/02/2024, fails here just like text that is no date.
    if (!data.isValid())
        return std::nullopt;
    return data;
}

QString msgDataCadastroInvalida(const QString& texto)
{
    return QStringLiteral("A Data de cadastro \"") + texto.trimmed() +
           QStringLiteral("\" não é uma data válida.\rDigite o dia, o mês e o ano: dd/mm/aaaa.");
}

bool gravarConta(db::Database& banco, GravacaoConta& g)
{
    ContaPlano& c = g.conta;
    if (c.TIPOCONTA != QStringLiteral("1"))
        c.TIPO_CC.reset();
    // Cleaned before verificarConta runs, so the rules judge the very values that will be stored.
    // The cleaned text remains in the caller's record even when the save is refused.
    c.BANCO = limparCodigoBancario(c.BANCO);
    c.AGENCIA = limparCodigoBancario(c.AGENCIA);
    c.CONTA = limparCodigoBancario(c.CONTA);
    c.NREC = c.NREC.trimmed();
    QStringList falhas;
    // A refusal here does not end the save: it becomes the first line of the warning, and the
    // remaining checks still run so the user sees everything at once.
    if (!c.NREC.isEmpty() && !receitaRepetidaAceita(banco, g))
        falhas << kMsgOutroCodigoReceita;
    falhas += verificarConta(banco, g);
    definirTipoRetencao(banco, c);
    if (!falhas.isEmpty()) {
        ui().warning(kMsgCorrijaInformacoes + falhas.join(QStringLiteral("\r")) + QStringLiteral("\r"));
        return false;
    }
    if (!ui().question(kCaptionSistema, kMsgConfirmarGravacaoConta))
        return false;

    // The transaction works on a copy. If it fails, the form's account does not end up with a code
    // that was never stored; the copy replaces it only after a successful write.
    ContaPlano gravada = c;
    // Finishing the transaction without an exception is not proof of a save: when the typed
    // converter is taken, the lambda simply returns with nothing written. This flag tells the two
    // apart.
    bool escrita = false;
    try {
        banco.atomically([&](db::Transaction& t) {
            if (g.modo == ModoConta::Inclusao) {
                const auto codigo = codigoNovaConta(banco, t, g);
                if (!codigo)
                    return;
                gravada.CODIGO = *codigo;
                // Set on the copy as well, although parametrosConta has the same fallback, so the
                // account handed back to the form shows the value that was stored.
                if (!gravada.COD_EXERCANT)
                    gravada.COD_EXERCANT = *codigo;
                banco.execute(kSqlInserirConta, parametrosConta(gravada), &t);
            } else {
                banco.execute(kSqlAlterarConta, parametrosConta(gravada), &t);
            }
            // A revenue account's code must classify its movements: the revenue
            // and its forecast are created when missing (an altered account too).
            if (gravada.TIPOCONTA == QStringLiteral("2") && !gravada.NREC.isEmpty())
                CadastrarReceitaInexistente(banco, gravada.NREC, gravada.DESCRICAO, QStringLiteral("001"), &t);
            // Must use the copy's CODIGO, because the caller's account does not have the new code
            // until the transaction is over.
            sincronizarFontes(banco, t, gravada.CODIGO, g.fontesUsadas);
            escrita = true;
        });
    } catch (const db::DbError& e) {
        // Nothing of the save stays; the row remains in the form to be corrected.
        ui().error(QStringLiteral("A conta ") + QString::number(gravada.CODIGO) + QStringLiteral(" não foi gravada: ") +
                   db::motivoFalhaBanco(e, &banco));
        return false;
    }
    if (escrita)
        c = gravada;
    return escrita;
}

// The return statements inside the lambda leave only the lambda, so the two flags carry the reason
// out, and the message is shown once the transaction has ended.
bool excluirConta(db::Database& banco, int codigo)
{
    if (!ui().question(kCaptionSistema, kMsgConfirmaExclusaoConta))
        return false;
    const db::Params p{{"codigo", codigo}};
    bool referenciada = false;
    bool outraReferencia = false;
    try {
        // The side rows go with the account or not at all; the checks run
        // in the same transaction as the delete.
        banco.atomically([&](db::Transaction& t) {
            // Checked first, so an account with both kinds of reference gets the message about the
            // treasury.
            if (banco.value(kSqlReferenciasCaixa, p, &t).asInteger() > 0) {
                referenciada = true;
                return;
            }
            // The statement adds three counts into one number; RDB$DATABASE is Firebird's one-row
            // system table, used so that the select returns a single row.
            if (banco.value(kSqlOutrasReferencias, p, &t).asInteger() > 0) {
                outraReferencia = true;
                return;
            }
            // The order matters: the rows that point to the account are deleted first and the
            // account last.
            for (const QString* sql :
                 {&kSqlApagarFontes, &kSqlApagarMovExercAnt, &kSqlApagarRetencaoUG, &kSqlApagarConta})
                banco.execute(*sql, p, &t);
        });
    } catch (const db::DbError&) {
        // A database error at any step, such as a foreign key that refuses the delete, is reported
        // to the user as an existing reference.
        outraReferencia = true;
    }
    if (outraReferencia) {
        ui().error(kMsgContaComReferencia);
        return false;
    }
    if (referenciada) {
        ui().error(kMsgContaComReferenciaFinanceiro);
        return false;
    }
    return true;
}

const QString kSqlContasPcaspEscrituracao =
    QStringLiteral(R"(select CODIGO, DESCRICAO from TBCONTABIL_PCASP where ESCRITURACAO = 'S' order by CODIGO)");
const QString kSqlGruposPcaspLista = QStringLiteral(R"(select CODIGO, DESCRICAO from TBGRUPOPCASP order by CODIGO)");

} // namespace tavrin
