/*
 * Turns a DbError into a Portuguese sentence for the user. motivoFalhaBanco tests the status codes
 * in a fixed order, and the first group that fits chooses the sentence; several codes often arrive
 * together, so the order of the tests matters. Details such as key values, table and column names
 * are cut out of the engine's message with regular expressions, and for foreign keys the catalog
 * is also asked. A detail that cannot be found is mostly left out of the sentence, so a failed
 * lookup does not hide the failure itself.
 */
#include "db/FalhaBanco.h"

#include "db/Database.h"
#include "db/DbError.h"

#include <QDir>
#include <QRegularExpression>
#include <map>

namespace tavrin::db {

namespace {

// Firebird status codes a message is chosen by (iberror.h).
constexpr std::intptr_t kReferenciasExistem = 335544839; // isc_foreign_key_references_present
constexpr std::intptr_t kAritmetica = 335544321;         // isc_arith_except
constexpr std::intptr_t kTextoCortado = 335544914;       // isc_string_truncation
constexpr std::intptr_t kValidacao = 335544347;          // isc_not_valid
constexpr std::intptr_t kValidacaoCampo = 335544880;     // isc_not_valid_for
constexpr std::intptr_t kRegra = 335544558;              // isc_check_constraint
constexpr std::intptr_t kConflito = 335544451;           // isc_update_conflict
constexpr std::intptr_t kColunaDesconhecida = 335544578; // isc_dsql_field_err
constexpr std::intptr_t kTabelaDesconhecida = 335544580; // isc_dsql_relation_err
constexpr std::intptr_t kErroES = 335544344;             // isc_io_error
constexpr std::intptr_t kErroLeitura = 335544736;        // isc_io_read_err
// This list includes the general I/O error, which a damaged file can raise too. That is why
// motivoFalhaBanco asks bancoDanificado before it goes through these codes.
constexpr std::intptr_t kConexao[] = {
    335544721, // isc_network_error
    335544726, // isc_net_read_err
    335544741, // isc_lost_db_connection
    335544528, // isc_shutdown
    335544856, // isc_att_shutdown
    335544375, // isc_unavailable
    kErroES,
};

// Keys must be in upper case without spaces, because cadastroDaTabela normalizes the name that way
// before it looks here. A table without an entry is shown by its own name.
const std::map<QString, QString>& cadastros()
{
    static const std::map<QString, QString> m = {
        {QStringLiteral("TBFORNEC"), QStringLiteral("Fornecedores")},
        {QStringLiteral("TBEMPRESA"), QStringLiteral("Informações da Unidade Gestora")},
        {QStringLiteral("TBDIVIDACONSOLIDADA"), QStringLiteral("Dívida Consolidada")},
        {QStringLiteral("TBJUROS_DIVIDA"), QStringLiteral("Juros da Dívida")},
        {QStringLiteral("TBPCONTAS"), QStringLiteral("Plano de Contas")},
        {QStringLiteral("TBTPPAGO"), QStringLiteral("Fontes da conta no Plano de Contas")},
        {QStringLiteral("TBCONTABIL_PCASP"), QStringLiteral("Plano de Contas PCASP")},
        {QStringLiteral("TBORGAO"), QStringLiteral("Poder e Unidade Orçamentária")},
        {QStringLiteral("TBFONTE"), QStringLiteral("Fontes de Recurso")},
        {QStringLiteral("TBRECEITA"), QStringLiteral("Receita Orçamentária")},
        {QStringLiteral("TBNDESP"), QStringLiteral("Natureza da Despesa")},
        {QStringLiteral("TBPROGRAMA"), QStringLiteral("Programa")},
        {QStringLiteral("TBACAO"), QStringLiteral("Ação")},
        {QStringLiteral("TBLEIS"), QStringLiteral("Leis Contábeis")},
        {QStringLiteral("TBOBRA"), QStringLiteral("Obras e Instalações")},
        {QStringLiteral("TBBENS"), QStringLiteral("Bens Móveis e Imóveis")},
        {QStringLiteral("TBLICITACAO"), QStringLiteral("Licitações")},
        {QStringLiteral("TBEMPENHO"), QStringLiteral("Empenhos")},
        {QStringLiteral("TBLIQUIDACAO"), QStringLiteral("Liquidações")},
        {QStringLiteral("TBRESTOSAPG"), QStringLiteral("Restos a Pagar")},
        {QStringLiteral("TBLIQUIDACAO_RP"), QStringLiteral("Liquidações de Restos a Pagar")},
        {QStringLiteral("TBCANCEL_RESTOS"), QStringLiteral("Cancelamentos de Restos a Pagar")},
        {QStringLiteral("TBCAIXA"), QStringLiteral("Tesouraria (pagamentos, recebimentos e aberturas)")},
    };
    return m;
}

// The values of "Problematic key value is ("NEMP" = 12, "ANO" = '2020')":
// "12/2020".
QString valoresChave(const QString& texto)
{
    // The greedy group runs to the last closing parenthesis on the line, so a value such as 'A
    // (B)' is not cut short.
    static const QRegularExpression chave(QStringLiteral("Problematic key value is \\((.*)\\)"));
    // A quoted value is taken up to its closing quote, commas included; an unquoted one ends at
    // the next comma.
    static const QRegularExpression valor(QStringLiteral("\"[^\"]+\"\\s*=\\s*('[^']*'|[^,]+)"));
    const QString lista = chave.match(texto).captured(1);
    QStringList r;
    for (auto it = valor.globalMatch(lista); it.hasNext();) {
        QString v = it.next().captured(1).trimmed();
        // The size test keeps a lone quote, which both starts and ends the text, from being
        // stripped as a pair. '2020' has 6 characters, and the middle 4 remain.
        if (v.startsWith(u'\'') && v.endsWith(u'\'') && v.size() >= 2)
            v = v.mid(1, v.size() - 2);
        r << v.trimmed();
    }
    // Text without key values gives an empty string, which callers test to leave that part out.
    return r.join(u'/');
}

// Gives the quoted name that follows `antes`: with "on table", the text on table "TBEMPENHO"
// yields TBEMPENHO. The result is empty if there is no match. `antes` enters the pattern
// unescaped, so special characters in it act as regular expression syntax.
QString entreAspas(const QString& texto, const QString& antes)
{
    const QRegularExpression re(antes + QStringLiteral("\\s*\"([^\"]+)\""));
    return re.match(texto).captured(1);
}

// The table a foreign key is declared on and the one it refers to.
std::pair<QString, QString> tabelasDaChave(const QString& restricao, Database* banco)
{
    // An empty pair means the tables are unknown, and the caller words its message without them.
    if (restricao.isEmpty() || !banco || !banco->connected())
        return {};
    try {
        // Catalog names can be padded with blanks, hence the trim; otherwise they could appear
        // that way in the message.
        const Value filha = banco->value(
            QStringLiteral("select trim(RDB$RELATION_NAME) from RDB$RELATION_CONSTRAINTS where RDB$CONSTRAINT_NAME = "
                           ":nome"),
            {{QStringLiteral("nome"), restricao}});
        // The referenced table takes two steps: the foreign key's row names the unique or primary
        // key it points to, and that constraint's own row names the table.
        const Value mae = banco->value(
            QStringLiteral("select trim(u.RDB$RELATION_NAME) from RDB$REF_CONSTRAINTS r join "
                           "RDB$RELATION_CONSTRAINTS u on u.RDB$CONSTRAINT_NAME = r.RDB$CONST_NAME_UQ where "
                           "r.RDB$CONSTRAINT_NAME = :nome"),
            {{QStringLiteral("nome"), restricao}});
        return {filha.asString(), mae.asString()};
    } catch (const DbError&) {
        // The catalog only adds detail, so a failure here must not replace the error being
        // explained.
        return {};
    }
}

// The same foreign key fails in two directions. If references are present, the row being deleted
// or changed is still used by the declaring table; otherwise the row being written names a code
// that the referenced table lacks.
QString motivoChaveEstrangeira(const DbError& e, Database* banco)
{
    const QString texto = e.message();
    const auto [filha, mae] = tabelasDaChave(entreAspas(texto, QStringLiteral("constraint")), banco);
    const QString valores = valoresChave(texto);
    if (e.hasCode(kReferenciasExistem)) {
        // Without the catalog, the table named in the engine's text serves instead.
        const QString onde = filha.isEmpty() ? entreAspas(texto, QStringLiteral("on table")) : filha;
        QString r = QStringLiteral("O registro");
        if (!valores.isEmpty())
            r += QStringLiteral(" ") + valores;
        r += QStringLiteral(" ainda é usado");
        if (!onde.isEmpty())
            r += QStringLiteral(" em ") + cadastroDaTabela(onde);
        // With key values 12 and 2020 and the table TBEMPENHO, this reads: O registro 12/2020
        // ainda é usado em "Empenhos" e não pode ser excluído nem ter o código alterado.
        return r + QStringLiteral(" e não pode ser excluído nem ter o código alterado.");
    }
    QString r = QStringLiteral("Um código informado");
    if (!valores.isEmpty())
        r += QStringLiteral(" (") + valores + QStringLiteral(")");
    r += QStringLiteral(" não está cadastrado");
    // Only the catalog supplies this table, so without a connection the sentence ends after
    // "cadastrado".
    if (!mae.isEmpty())
        r += QStringLiteral(" em ") + cadastroDaTabela(mae) + QStringLiteral(": cadastre-o primeiro");
    return r + QStringLiteral(".");
}

} // namespace

QString cadastroDaTabela(const QString& tabela)
{
    // " tbfonte " becomes TBFONTE and gives "Fontes de Recurso" in quotes; an unlisted name comes
    // back in upper case without quotes.
    const QString t = tabela.trimmed().toUpper();
    const auto it = cadastros().find(t);
    return it == cadastros().end() ? t : QStringLiteral("\"") + it->second + QStringLiteral("\"");
}

bool bancoDanificado(const DbError& e)
{
    // Status codes of a file the engine cannot read as a database.
    static constexpr std::intptr_t kDanos[] = {
        335544323, // isc_bad_db_format
        335544333, // isc_bug_check (an internal consistency check failed)
        335544335, // isc_db_corrupt
        335544379, // isc_wrong_ods
        335544394, // isc_badodsver
        335544405, // isc_badpage
        335544649, // isc_bad_checksum
        335545039, // isc_no_crypt_plugin ("page appears encrypted")
        335545043, // isc_decrypt_error
    };
    // One of these codes anywhere in the error is enough, even if it is not the first.
    for (auto c : kDanos)
        if (e.hasCode(c))
            return true;
    // A page the file cannot give (past the end of a file cut short, a bad
    // sector): the read failed, not the connection.
    return e.hasCode(kErroES) && e.hasCode(kErroLeitura);
}

QString msgBancoDanificado(const DbError& e, const QString& banco)
{
    // The path goes in last, so a sequence like %1 inside it is not taken for a placeholder.
    return kMsgBancoDanificado.arg(e.gdsCode()).arg(QDir::toNativeSeparators(banco));
}

QString motivoFalhaBanco(const DbError& e, Database* banco)
{
    // The program's own refusals carry no code of the engine, or only ours.
    bool doMotor = false;
    // One engine code is enough: an error with no codes, or with kRowChanged alone, keeps its own
    // message, while kRowChanged beside an engine code goes on to the tests below.
    for (std::intptr_t c : e.codes())
        doMotor = doMotor || c != DbError::kRowChanged;
    if (!doMotor)
        return e.message();
    const QString texto = e.message();
    // The data layer gave it the program's text, the file named.
    if (bancoDanificado(e))
        return texto;
    // Must come before the conflict test: fb::raise adds the timeout code to a conflict when the
    // wait was limited, so both can be present and the more exact message has to win.
    if (e.isLockTimeout())
        return kMsgTempoEsperaEsgotado;
    if (e.hasCode(DbError::kLockConflict) || e.hasCode(DbError::kUpdateConflict) || e.hasCode(kConflito))
        return QStringLiteral("Outro usuário está alterando estes registros. Tente novamente quando ele terminar.");
    for (std::intptr_t c : kConexao)
        if (e.hasCode(c))
            return QStringLiteral("A conexão com o banco de dados foi interrompida. Entre novamente no sistema e "
                                  "repita a operação.");
    if (e.isForeignKey())
        return motivoChaveEstrangeira(e, banco);
    // A database last written by an earlier build (another exercise's,
    // opened only to be read) lacks what a later schema step added.
    if (e.hasCode(kColunaDesconhecida) || e.hasCode(kTabelaDesconhecida)) {
        static const QRegularExpression nome(QStringLiteral("(?:Column|Table) unknown\\s*-?\\s*([^\\s]+)"));
        QString falta = nome.match(texto).captured(1);
        // Keeps what follows the last dot, without quotes: F."NOVO" gives NOVO. With no dot,
        // lastIndexOf returns -1 and mid(0) keeps the whole name.
        falta = falta.mid(falta.lastIndexOf(u'.') + 1).remove(u'"');
        return (e.hasCode(kColunaDesconhecida) ? QStringLiteral("O banco de dados não tem a coluna ")
                                               : QStringLiteral("O banco de dados não tem a tabela ")) +
               falta +
               QStringLiteral(": ele foi gravado por uma versão anterior do programa. Entre uma vez no exercício "
                              "desse banco com esta versão (a entrada o atualiza) e repita a operação.");
    }
    // Key values and table are added only if the text names them: with both, Já existe um registro
    // 12/2020 em "Empenhos".
    if (e.isUniqueKey()) {
        const QString tabela = entreAspas(texto, QStringLiteral("on table"));
        const QString valores = valoresChave(texto);
        QString r = QStringLiteral("Já existe um registro");
        if (!valores.isEmpty())
            r += QStringLiteral(" ") + valores;
        if (!tabela.isEmpty())
            r += QStringLiteral(" em ") + cadastroDaTabela(tabela);
        return r + QStringLiteral(".");
    }
    // Firebird reports a cut text together with its general arithmetic code, so this test has to
    // precede the one for kAritmetica.
    if (e.hasCode(kTextoCortado)) {
        static const QRegularExpression tamanhos(QStringLiteral("expected length (\\d+), actual (\\d+)"));
        const QRegularExpressionMatch m = tamanhos.match(texto);
        // The engine gives the limit first and the sentence gives it last, hence the swapped
        // captures: "expected length 10, actual 14" becomes 14 characters in a field that takes up
        // to 10.
        if (m.hasMatch())
            return QStringLiteral("Um texto de %1 caracteres não cabe no campo, que aceita até %2.")
                .arg(m.captured(2), m.captured(1));
        return QStringLiteral("Um texto é maior do que o campo que o recebe.");
    }
    if (e.hasCode(kAritmetica))
        return QStringLiteral("Um valor é maior do que o campo que o recebe aceita.");
    if (e.hasCode(kValidacao) || e.hasCode(kValidacaoCampo)) {
        static const QRegularExpression coluna(QStringLiteral("column \"([^\"]+)\"\\.\"([^\"]+)\""));
        // The first capture is the table and the second the column: "TBFORNEC"."NOME" is told as
        // the field NOME of "Fornecedores".
        const QRegularExpressionMatch m = coluna.match(texto);
        if (m.hasMatch())
            return QStringLiteral("O campo %1 de %2 não foi preenchido ou tem um valor que ele não aceita.")
                .arg(m.captured(2), cadastroDaTabela(m.captured(1)));
        return QStringLiteral("Um campo obrigatório não foi preenchido.");
    }
    if (e.hasCode(kRegra)) {
        // If the text names no table, the sentence speaks of the rules of "gravação" instead.
        const QString tabela = entreAspas(texto, QStringLiteral("on table"));
        return QStringLiteral("Um valor não atende às regras de ") +
               (tabela.isEmpty() ? QStringLiteral("gravação") : cadastroDaTabela(tabela)) + QStringLiteral(".");
    }
    // Anything else: the engine's code, for whoever looks into it.
    return QStringLiteral("O banco de dados recusou a operação (código %1).").arg(e.gdsCode());
}

} // namespace tavrin::db
