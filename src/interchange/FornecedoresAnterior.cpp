/*
 * Copies three sets of rows from the previous year's database into the current one: creditors, the
 * receipt text of each creditor, and the December reconciliation items. Each import opens its
 * select on the old database first, then does its deletes, inserts and updates inside a single
 * transaction on the current one, so an exception midway takes back that import alone. New codes
 * continue from the highest one found inside that transaction. The two ComMensagens functions wrap
 * the imports with the question, the result messages and the final disconnect from the old
 * database, turning exceptions into error boxes.
 */
#include "interchange/FornecedoresAnterior.h"

#include "core/Interaction.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "shell/TdmAnoAnterior.h"

#include <QSet>

namespace tavrin {

namespace {

// The only columns rewritten on a creditor that already exists; its name, address, bank and other
// data stay as the current year has them.
const char* const kCamposEmprego[] = {"CTPS", "SERIE", "PISPASEP", "CBO", "CATEGORIA", "MOVIMENTO"};
// Each name serves as column, as bind parameter and as source field, so it must exist under the
// same spelling in both databases. CODIGO is left out because inserted rows are renumbered.
const char* const kCamposFornecedor[] = {
    "NOME",  "RUA",        "NUMERO",  "BAIRRO",    "CIDADE",    "UF",    "CEP",      "TELEFONE", "FAX",
    "EMAIL", "TIPOCREDOR", "CPFCNPJ", "INSCMUN",   "INSCEST",   "BANCO", "AGENCIA",  "CONTA",    "CTPS",
    "SERIE", "PISPASEP",   "CBO",     "CATEGORIA", "MOVIMENTO", "MMAA",  "OPERADOR", "DATACAD"};

// PISPASEP, CBO and CATEGORIA are codes of other tables: empty is none.
db::Value campoFornecedor(const db::Query& q, const char* campo)
{
    const QString nome = QString::fromLatin1(campo);
    const db::Value& v = q.field(nome);
    // A value of blanks alone counts as empty too, because the text is trimmed before the test.
    // Fields other than these three pass through unchanged, even when empty.
    if ((nome == QLatin1String("PISPASEP") || nome == QLatin1String("CBO") || nome == QLatin1String("CATEGORIA")) &&
        v.asString().trimmed().isEmpty())
        return db::Value();
    return v;
}

} // namespace

void importarFornecedores(db::Database& atual, db::Database& anterior, const ParametrosAnoAnterior& p)
{
    const ProgressoAoFim aoFim(p);
    db::Query origem(anterior);
    origem.setSql(QStringLiteral("select * from TBFORNEC order by CODIGO"));
    origem.open();
    atual.atomically([&](db::Transaction& t) {
        // Last code in use: with a maximum of 41 the first insert gets 42, and an empty table
        // starts at 1.
        int codigo = atual.value(QStringLiteral("select coalesce(max(CODIGO), 0) from TBFORNEC"), {}, &t).asInt();
        QSet<QString> presentes;
        {
            // The inner block ends this query before the loop below starts writing to the same
            // table.
            db::Query q(atual, &t);
            q.setSql(QStringLiteral("select CPFCNPJ from TBFORNEC"));
            q.open();
            for (; !q.eof(); q.next())
                presentes.insert(q.field(0).asString());
        }
        QStringList colunas, marcas, atribuicoes;
        // Builds "NOME, RUA, ..." and ":NOME, :RUA, ..." from the same list, so columns and
        // markers stay in step.
        for (const char* c : kCamposFornecedor) {
            colunas << QString::fromLatin1(c);
            marcas << QStringLiteral(":") + QString::fromLatin1(c);
        }
        for (const char* c : kCamposEmprego)
            atribuicoes << QString::fromLatin1(c) + QStringLiteral(" = :") + QString::fromLatin1(c);
        db::Query inserir(atual, &t);
        inserir.setSql(QStringLiteral("insert into TBFORNEC (CODIGO, ") + colunas.join(QStringLiteral(", ")) +
                       QStringLiteral(") values (:CODIGO, ") + marcas.join(QStringLiteral(", ")) + QStringLiteral(")"));
        // Matches by CPFCNPJ and not by code, so it reaches every current row that carries that
        // number.
        db::Query atualizar(atual, &t);
        atualizar.setSql(QStringLiteral("update TBFORNEC set ") + atribuicoes.join(QStringLiteral(", ")) +
                         QStringLiteral(" where CPFCNPJ = :CPFCNPJ"));
        int linha = 0;
        for (; !origem.eof(); origem.next()) {
            p.avancar(linha + 1, origem.recordCount());
            const QString cpfCnpj = origem.field(QStringLiteral("CPFCNPJ")).asString();
            // The comparison is by exact text; the same number punctuated differently counts as
            // another creditor.
            if (presentes.contains(cpfCnpj)) {
                for (const char* c : kCamposEmprego)
                    atualizar.bind(QString::fromLatin1(c), campoFornecedor(origem, c));
                atualizar.bind(QStringLiteral("CPFCNPJ"), cpfCnpj).exec();
            } else {
                for (const char* c : kCamposFornecedor)
                    inserir.bind(QString::fromLatin1(c), campoFornecedor(origem, c));
                // The code advances only on an insert, so updated creditors leave no gaps in the
                // numbering.
                inserir.bind(QStringLiteral("CODIGO"), ++codigo).exec();
                // If the source repeats a CPFCNPJ, the later row takes the update branch: the
                // lowest CODIGO supplies the full record and later ones only replace the
                // employment fields.
                presentes.insert(cpfCnpj);
            }
            p.depoisDaLinha(++linha);
        }
    });
}

void importarHistoricosFornecedores(db::Database& atual, db::Database& anterior, const ParametrosAnoAnterior& p)
{
    const ProgressoAoFim aoFim(p);
    db::Query empenhos(anterior);
    // MMAA starts with the month, so descending order puts 122023 before 112023, and NEMP then
    // puts the highest number first. The loop relies on this: the first row met for a creditor is
    // its latest commitment.
    empenhos.setSql(QStringLiteral("select FORNECEDOR, HISTORICO from TBEMPENHO where substring(MMAA from 1 for 2) "
                                   "in ('11', '12') and FORNECEDOR is not null order by MMAA desc, NEMP desc"));
    empenhos.open();
    atual.atomically([&](db::Transaction& t) {
        // Empties the whole table, so creditors without a commitment in those two months end up
        // with no text. A failure further on restores the old rows.
        atual.execute(QStringLiteral("delete from TBRECIBO"), {}, &t);
        db::Query inserir(atual, &t);
        inserir.setSql(QStringLiteral("insert into TBRECIBO (CPFCNPJ, HISTORICO) values (:c, :h)"));
        QSet<QString> feitos;
        // feitas counts commitments read and drives the gauge; linha counts texts written. Three
        // commitments of two creditors end with 3 and 2.
        int feitas = 0, linha = 0;
        for (; !empenhos.eof(); empenhos.next()) {
            p.avancar(++feitas, empenhos.recordCount());
            const QString cpfCnpj = empenhos.field(0).asString();
            // Older commitments of a creditor already handled are skipped, which keeps one row per
            // creditor.
            if (feitos.contains(cpfCnpj))
                continue;
            feitos.insert(cpfCnpj);
            inserir.bind(QStringLiteral("c"), cpfCnpj).bind(QStringLiteral("h"), empenhos.field(1)).exec();
            p.depoisDaLinha(++linha);
        }
    });
}

void importarConciliacaoDezembro(db::Database& atual, db::Database& anterior, const ParametrosAnoAnterior& p)
{
    const ProgressoAoFim aoFim(p);
    // For 2023 this gives "122023", the key used both to select the source rows and to delete
    // their earlier copy.
    const QString mmaa = QStringLiteral("12") + QString::number(p.anoAnterior());
    db::Query origem(anterior);
    origem.setSql(QStringLiteral("select * from TBCONCILIACAO where MMAA = :m order by CODIGO"));
    origem.bind(QStringLiteral("m"), mmaa).open();
    atual.atomically([&](db::Transaction& t) {
        // Runs before the maximum is read, so repeating the import neither duplicates items nor
        // pushes the codes up: if December held 101 to 120 at the end of the table, numbering
        // resumes at 101.
        atual.execute(QStringLiteral("delete from TBCONCILIACAO where MMAA = :m"), {{"m", mmaa}}, &t);
        int codigo = atual.value(QStringLiteral("select coalesce(max(CODIGO), 0) from TBCONCILIACAO"), {}, &t).asInt();
        // MMAA is copied as it stands, so the items remain in the previous December, where the
        // next run's delete finds them. Only CODIGO is new.
        const char* const campos[] = {"PCONTAS",     "CHEQUE", "DOCUMENTO", "TIPO",     "DESCRICAO", "DTCONCILIACAO",
                                      "DTDOCUMENTO", "VALOR",  "MMAA",      "OPERADOR", "DATACAD"};
        QStringList colunas, marcas;
        for (const char* c : campos) {
            colunas << QString::fromLatin1(c);
            marcas << QStringLiteral(":") + QString::fromLatin1(c);
        }
        db::Query inserir(atual, &t);
        inserir.setSql(QStringLiteral("insert into TBCONCILIACAO (CODIGO, ") + colunas.join(QStringLiteral(", ")) +
                       QStringLiteral(") values (:CODIGO, ") + marcas.join(QStringLiteral(", ")) + QStringLiteral(")"));
        int linha = 0;
        for (; !origem.eof(); origem.next()) {
            p.avancar(linha + 1, origem.recordCount());
            for (const char* c : campos)
                inserir.bind(QString::fromLatin1(c), origem.field(QString::fromLatin1(c)));
            inserir.bind(QStringLiteral("CODIGO"), ++codigo).exec();
            p.depoisDaLinha(++linha);
        }
    });
}

void importarFornecedoresComMensagens(db::Database& atual, TdmAnoAnterior& dm, const ParametrosAnoAnterior& p)
{
    const QString anterior = QString::number(p.anoAnterior());
    // On false nothing is imported and the function leaves without reaching the disconnect below.
    if (!iniciarImportacaoAnoAnterior(atual, dm, p,
                                      QStringLiteral("Deseja iniciar a importação dos Fornecedores de ") + anterior +
                                          QStringLiteral("?"),
                                      QStringLiteral("IMPORT_RD")))
        return;
    try {
        importarFornecedores(atual, dm.MDatabaseAnoAnterior, p);
        // Shown only once the transaction has finished without throwing.
        ui().info(QStringLiteral("Importação dos Fornecedores realizada com sucesso!"));
    } catch (const std::exception& e) {
        ui().error(QStringLiteral("Erro na importação dos Fornecedores de ") + anterior + QStringLiteral("!\n") +
                       textoFalha(e, &atual),
                   QStringLiteral("Aviso"));
    }
    // The receipt texts do not depend on the creditors: they run either way.
    try {
        importarHistoricosFornecedores(atual, dm.MDatabaseAnoAnterior, p);
        ui().info(QStringLiteral("Importação dos Históricos de Fornecedores realizada com sucesso!"));
    } catch (const std::exception& e) {
        ui().error(QStringLiteral("Erro na importação dos Históricos de Fornecedores de ") + anterior +
                       QStringLiteral("!\n") + textoFalha(e, &atual),
                   QStringLiteral("Aviso"));
    }
    // Must stay after both imports, since the second still reads from this connection; a failure
    // reported above also arrives here.
    dm.MDatabaseAnoAnterior.disconnect();
}

void importarConciliacaoComMensagens(db::Database& atual, TdmAnoAnterior& dm, const ParametrosAnoAnterior& p)
{
    const QString anterior = QString::number(p.anoAnterior());
    // The reconciliation takes no backup.
    if (!iniciarImportacaoAnoAnterior(atual, dm, p,
                                      QStringLiteral("Deseja iniciar a importação das Conciliações Bancárias do ano "
                                                     "de ") +
                                          anterior + QStringLiteral("?"),
                                      QString()))
        return;
    // A failure is reported and not passed on, so the disconnect below still runs and the caller
    // gets no sign of it.
    try {
        importarConciliacaoDezembro(atual, dm.MDatabaseAnoAnterior, p);
        ui().info(QStringLiteral("Importação das Conciliações Bancárias realizada com sucesso!"));
    } catch (const std::exception& e) {
        ui().error(QStringLiteral("Erro na importação das Conciliações Bancárias da competência 12/") + anterior +
                       QStringLiteral("!\n") + textoFalha(e, &atual),
                   QStringLiteral("Aviso"));
    }
    dm.MDatabaseAnoAnterior.disconnect();
}

} // namespace tavrin
