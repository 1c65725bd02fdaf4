/*
 * Copies budget rows from another unit's database into the open one in four numbered routines:
 * deletion, classification tables, PPA, LOA. importarPpaLoaComMensagens holds the dialogue and the
 * checks, connects the source and runs importarPpaLoa inside one transaction of the target.
 * importarPpaLoa feeds the list from tabelasInternas to atualizarTabela and the budget tables to
 * copiarLinhas; both walk the source row by row and write through that transaction. The number of
 * the routine under way travels in FalhaRotina when a database error occurs, and it picks the
 * message shown.
 */
#include "interchange/ImportacaoPpaLoa.h"

#include "core/Currency.h"
#include "core/Interaction.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Query.h"

#include <QSet>

namespace tavrin {

namespace {

// Caption of the box that reports a failed routine.
const QString kCaptionErro = QStringLiteral("ERRO");

// A classification table brought over: rows located by key, updated or
// (unless `soAtualiza`) inserted, with the listed columns copied.
struct TabelaInterna {
    QString tabela;
    QString origem; // source rows, ":ano" the exercise
    // These columns form the where clause of both the lookup and the update, so together they must
    // single out one row; an update changes every row they match.
    QStringList chave;
    QStringList colunas;
    // When true, a source row whose key is missing here is passed over instead of inserted.
    bool soAtualiza = false;
};

// The %1 is filled with the column list by copiarLinhas, not here.
const QString kDespesasLoa = QStringLiteral("select %1 from TBLOADESPESAS where ANOLOA = :ano");

// Lists the tables in the order they are written: axes before the macro-objectives that carry
// EIXO_INTEGRACAO, those before the programmes that carry MACROOBJETIVO, and programmes before
// their objectives and indicators. Keep a table after the ones its columns name.
std::vector<TabelaInterna> tabelasInternas()
{
    // Builds the filter that keeps only rows the year's LOA expense uses. For ("CODIGO", "ACAO")
    // it gives: where CODIGO in (select ACAO from TBLOADESPESAS where ANOLOA = :ano) order by
    // CODIGO.
    const auto em = [](const QString& coluna, const QString& de) {
        return QStringLiteral("where %1 in (select %2 from TBLOADESPESAS where ANOLOA = :ano) order by CODIGO")
            .arg(coluna, de);
    };
    // TBORGAO is the one entry marked update-only, so the import never adds an órgão;
    // TBEIXO_INTEGRACAO is the one read whole, without the year. For TBMACROOBJETIVO the filter
    // from em sits inside another subselect, and the replace puts that subselect's closing
    // parenthesis before the order by, which would otherwise end up inside it.
    return {
        {QStringLiteral("TBRECEITA"),
         QStringLiteral("select * from TBRECEITA where CODIGO in (select CODIGO from TBLOARECEITA where ANOLOA = "
                        ":ano) order by CODIGO"),
         {QStringLiteral("CODIGO"), QStringLiteral("VERSAO")},
         {QStringLiteral("DESCR"), QStringLiteral("CODIGOSTN"), QStringLiteral("CODIGOTCE"), QStringLiteral("ACEITA"),
          QStringLiteral("DATACAD"), QStringLiteral("OPERADOR"), QStringLiteral("COVID19")}},
        {QStringLiteral("TBORGAO"),
         QStringLiteral("select * from TBORGAO ") + em(QStringLiteral("CODIGO"), QStringLiteral("ORGAO")),
         {QStringLiteral("CODIGO")},
         {QStringLiteral("DESCR"), QStringLiteral("RESPONSAVEL"), QStringLiteral("CPF"), QStringLiteral("TIPOATO"),
          QStringLiteral("CONTATO"), QStringLiteral("DATACAD"), QStringLiteral("OPERADOR"), QStringLiteral("PODER"),
          QStringLiteral("GRUPO_CONT"), QStringLiteral("AUTARQUIA"), QStringLiteral("INCORPORADO"),
          QStringLiteral("ORDENADOR")},
         true},
        {QStringLiteral("TBACAO"),
         QStringLiteral("select * from TBACAO ") + em(QStringLiteral("CODIGO"), QStringLiteral("ACAO")),
         {QStringLiteral("CODIGO")},
         {QStringLiteral("TIPO"), QStringLiteral("DESCR"), QStringLiteral("PRODUTO"), QStringLiteral("MEDIDA"),
          QStringLiteral("DESCRICAOMETA"), QStringLiteral("OPERADOR"), QStringLiteral("DATACAD")}},
        {QStringLiteral("TBEIXO_INTEGRACAO"),
         QStringLiteral("select * from TBEIXO_INTEGRACAO order by CODIGO"),
         {QStringLiteral("CODIGO")},
         {QStringLiteral("DESCRICAO"), QStringLiteral("OBJETIVO")}},
        {QStringLiteral("TBMACROOBJETIVO"),
         QStringLiteral("select * from TBMACROOBJETIVO where CODIGO in (select MACROOBJETIVO from TBPROGRAMA ") +
             em(QStringLiteral("CODIGO"), QStringLiteral("PROGRAMA"))
                 .replace(QStringLiteral(" order by CODIGO"), QStringLiteral(") order by CODIGO")),
         {QStringLiteral("CODIGO")},
         {QStringLiteral("DESCRICAO"), QStringLiteral("OPERADOR"), QStringLiteral("DATACAD"),
          QStringLiteral("EIXO_INTEGRACAO")}},
        {QStringLiteral("TBPROGRAMA"),
         QStringLiteral("select * from TBPROGRAMA ") + em(QStringLiteral("CODIGO"), QStringLiteral("PROGRAMA")),
         {QStringLiteral("CODIGO")},
         {QStringLiteral("DESCR"), QStringLiteral("PUB_ALVO"), QStringLiteral("OPERADOR"), QStringLiteral("DATACAD"),
          QStringLiteral("MACROOBJETIVO"), QStringLiteral("OBJMILENIO"), QStringLiteral("TIPO")}},
        {QStringLiteral("TBOBJETIVO_PROGRAMA"),
         QStringLiteral("select * from TBOBJETIVO_PROGRAMA ") +
             em(QStringLiteral("PROGRAMA"), QStringLiteral("PROGRAMA")),
         {QStringLiteral("CODIGO")},
         {QStringLiteral("PROGRAMA"), QStringLiteral("DESCRICAO")}},
        {QStringLiteral("TBINDICADORES_PROGRAMA"),
         QStringLiteral("select * from TBINDICADORES_PROGRAMA ") +
             em(QStringLiteral("PROGRAMA"), QStringLiteral("PROGRAMA")),
         {QStringLiteral("CODIGO")},
         {QStringLiteral("PROGRAMA"), QStringLiteral("DESCRICAO"), QStringLiteral("UND_MEDIDA"),
          QStringLiteral("INDICE_APURACAO"), QStringLiteral("INDICE_DESEJADO")}},
        {QStringLiteral("TBNDESP"),
         QStringLiteral("select * from TBNDESP ") + em(QStringLiteral("CODIGO"), QStringLiteral("NDESP")),
         {QStringLiteral("CODIGO")},
         {QStringLiteral("DESCR"), QStringLiteral("ACEITA"), QStringLiteral("DATACAD"), QStringLiteral("OPERADOR")}},
    };
}

// The value written for a copied column.
db::Value valorCopiado(const QString& coluna, const db::Value& v)
{
    // A blank CODIGOSTN is written as null rather than as spaces.
    if (coluna == QLatin1String("CODIGOSTN") && v.asString().trimmed().isEmpty())
        return db::Value();
    // A macro-objective without an axis is written with axis 0; nulls of the other columns pass
    // unchanged.
    if (coluna == QLatin1String("EIXO_INTEGRACAO") && v.isNull())
        return 0;
    return v;
}

// Brings one classification table up to date: reads the source rows, then for each counts the
// matches of its key in the target and updates or inserts. Rows that exist only in the target are
// left as they are.
void atualizarTabela(db::Database& origem, db::Database& atual, db::Transaction& t, const TabelaInterna& tab,
                     const QString& ano)
{
    db::Query q(origem);
    q.setSql(tab.origem);
    // TBEIXO_INTEGRACAO is read without a year, so its statement has no parameter to bind.
    if (tab.origem.contains(QLatin1String(":ano")))
        q.bind("ano", ano);
    q.open();
    // The SQL pieces are built once from the column names, and each name doubles as its parameter
    // name. For TBRECEITA, onde becomes "CODIGO = :CODIGO and VERSAO = :VERSAO".
    QStringList onde, definir, todas = tab.chave + tab.colunas, marcas;
    for (const QString& k : tab.chave)
        onde << k + QStringLiteral(" = :") + k;
    for (const QString& c : tab.colunas)
        definir << c + QStringLiteral(" = :") + c;
    for (const QString& c : todas)
        marcas << QLatin1Char(':') + c;
    // Looked up in the target inside the transaction, so a row inserted earlier in this loop is
    // counted and a repeated source key turns into an update.
    const QString existe =
        QStringLiteral("select count(*) from %1 where %2").arg(tab.tabela, onde.join(QStringLiteral(" and ")));
    const QString atualiza =
        QStringLiteral("update %1 set %2 where %3")
            .arg(tab.tabela, definir.join(QStringLiteral(", ")), onde.join(QStringLiteral(" and ")));
    const QString insere = QStringLiteral("insert into %1 (%2) values (%3)")
                               .arg(tab.tabela, todas.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", ")));
    for (; !q.eof(); q.next()) {
        db::Params chave, valores;
        // Key values are taken raw; only the other columns go through valorCopiado. The same
        // valores serve update and insert, since both statements use the key and the column names.
        for (const QString& k : tab.chave)
            chave.emplace_back(k, q.field(k));
        valores = chave;
        for (const QString& c : tab.colunas)
            valores.emplace_back(c, valorCopiado(c, q.field(c)));
        if (atual.value(existe, chave, &t).asInt() > 0)
            atual.execute(atualiza, valores, &t);
        else if (!tab.soAtualiza)
            atual.execute(insere, valores, &t);
    }
}

// Collects the codes of the órgãos registered in the target, trimmed so that padding does not
// spoil the comparison in copiarLinhas, which trims its side too. An empty table gives an empty
// set, and then no expense row is copied.
QSet<QString> orgaosLocais(db::Database& atual, db::Transaction& t)
{
    QSet<QString> r;
    db::Query q(atual, &t);
    q.setSql(QStringLiteral("select CODIGO from TBORGAO"));
    q.open();
    for (; !q.eof(); q.next())
        r.insert(q.field(0).asString().trimmed());
    return r;
}

// The gauge of a copy: the source rows gone through, of how many.
using AvancoCopia = std::function<void(int feitas, int total)>;

// Inserts every source row (of an órgão known here when `orgaos` is given);
// answers how many rows the source gave.
int copiarLinhas(db::Database& origem, db::Database& atual, db::Transaction& t, const QString& tabela,
                 const QStringList& colunas, const QString& sqlOrigem, const db::Params& params,
                 const QSet<QString>* orgaos, const std::function<void(db::Params&)>& ajustar = {},
                 const AvancoCopia& avancar = {})
{
    // The source statement must hold a %1 for the columns, and they must include ORGAO when orgaos
    // is given, because the filter reads that field from the row.
    db::Query q(origem);
    q.setSql(sqlOrigem.arg(colunas.join(QStringLiteral(", "))));
    q.bind(params);
    q.open();
    // Counts the rows before the órgão filter, so the gauge still reaches its end when some are
    // skipped.
    const int total = q.recordCount();
    int feitas = 0;
    const auto passo = [&] {
        if (avancar)
            avancar(feitas, total);
    };
    // Reported once before the loop, so the gauge is set to 0 of total even if the source is
    // empty.
    passo();
    QStringList marcas;
    for (const QString& c : colunas)
        marcas << QLatin1Char(':') + c;
    // A plain insert with no look for an existing row: the target rows must have been deleted
    // beforehand, as routine 1 does.
    const QString insere = QStringLiteral("insert into %1 (%2) values (%3)")
                               .arg(tabela, colunas.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", ")));
    for (; !q.eof(); q.next()) {
        ++feitas;
        // A skipped row still counts as gone through.
        if (orgaos && !orgaos->contains(q.field(QStringLiteral("ORGAO")).asString().trimmed())) {
            passo();
            continue;
        }
        db::Params valores;
        for (const QString& c : colunas)
            valores.emplace_back(c, q.field(c));
        // The last chance to change values before they are written; ajustar may alter values but
        // must keep the names, as the insert binds by them.
        if (ajustar)
            ajustar(valores);
        atual.execute(insere, valores, &t);
        passo();
    }
    // Includes the skipped rows; importarPpaLoa uses this as the starting point of the LOA expense
    // gauge.
    return total;
}

// Names the four year columns of a prefix: "VL" gives VL_ANO_01 to VL_ANO_04.
QStringList colunasAno(const QString& prefixo)
{
    QStringList r;
    for (int i = 1; i <= 4; ++i)
        r << prefixo + QStringLiteral("_ANO_0") + QString::number(i);
    return r;
}

// The hook is optional. It is called inside the try of importarPpaLoa, so a db::DbError it throws
// is reported as a failure of the routine just done.
void passoRotina(const std::function<void(int)>& aposRotina, int n)
{
    if (aposRotina)
        aposRotina(n);
}

// Indexed by routine number less one, so the order must follow the routines: routine 3 shows the
// third text, the PPA one.
const QString kMensagensRotina[] = {
    QStringLiteral("Erro na exclusão da LOA!"),
    QStringLiteral("Erro na Atualização das Tabelas Internas!"),
    QStringLiteral("Erro na importação do PPA!"),
    QStringLiteral("Erro na importação da LOA!"),
};

// A failure of one routine, shown with its own message.
struct FalhaRotina {
    // From 1 to 4, as counted in importarPpaLoa.
    int rotina;
};

} // namespace

// Hands on the list as acesso gives it; choosing the open unit itself is refused later, in
// importarPpaLoaComMensagens.
QList<ItemUnidade> unidadesPpaLoa(ModuloAcesso& acesso, const ContextoRotinas& c, const QString& cpfOperador)
{
    return acesso.itensDoAno(c.anoExercicio, cpfOperador, c.terminalService);
}

// Runs the four routines in order, all writes going through t. It neither commits nor shows
// messages: a db::DbError leaves as FalhaRotina, and the caller owns the transaction.
void importarPpaLoa(db::Database& origem, db::Database& atual, db::Transaction& t, const QString& ano,
                    const QString& unidadeGestora, const std::function<void(int)>& aposRotina,
                    const std::function<void(int gauge, int feitas, int total)>& progresso)
{
    // Makes the row callback for one gauge, shifted by the rows already counted. With 200 PPA and
    // 300 LOA expense rows, gauge 2 runs from 0 to 200 of 200, then from 200 to 500 of 500.
    // Without progresso it gives an empty function, which copiarLinhas does not call.
    const auto gauge = [&progresso](int g, int desde = 0) -> AvancoCopia {
        if (!progresso)
            return {};
        return [&progresso, g, desde](int feitas, int total) { progresso(g, desde + feitas, desde + total); };
    };
    // Raised before each routine's first statement, so that the catch below names the right one.
    int rotina = 1;
    try {
        // The PPA tables are emptied whole, while the LOA ones lose only the rows of this year.
        // The revenue goes for every managing unit, though routine 4 brings back just one.
        atual.execute(QStringLiteral("delete from RECEITA"), {}, &t);
        atual.execute(QStringLiteral("delete from TBLOARECEITA where ANOLOA = :ano"), {{"ano", ano}}, &t);
        atual.execute(QStringLiteral("delete from DESPESA"), {}, &t);
        atual.execute(QStringLiteral("delete from TBLOADESPESAS where ANOLOA = :ano"), {{"ano", ano}}, &t);
        passoRotina(aposRotina, rotina);

        rotina = 2;
        for (const TabelaInterna& tab : tabelasInternas())
            atualizarTabela(origem, atual, t, tab, ano);
        passoRotina(aposRotina, rotina);

        rotina = 3;
        // Routine 2 never inserts into TBORGAO, so this set holds the órgãos the open unit already
        // had and keeps out expense of the others.
        const QSet<QString> orgaos = orgaosLocais(atual, t);
        // PPA revenue has no órgão among its columns, hence no filter.
        copiarLinhas(origem, atual, t, QStringLiteral("RECEITA"),
                     QStringList{QStringLiteral("CODIGO")} + colunasAno(QStringLiteral("IND")) +
                         colunasAno(QStringLiteral("VL")) +
                         QStringList{QStringLiteral("LEIATUAL"), QStringLiteral("OPERADOR"), QStringLiteral("DATALAN"),
                                     QStringLiteral("DATACAD"), QStringLiteral("TIPO_LANC"),
                                     QStringLiteral("VERSAO_REC")},
                     QStringLiteral("select %1 from RECEITA"), {}, nullptr, {}, gauge(1));
        // The row count is kept so that the LOA expense continues the same gauge.
        const int despesasPpa = copiarLinhas(
            origem, atual, t, QStringLiteral("DESPESA"),
            QStringList{QStringLiteral("ORGAO"), QStringLiteral("FUNCAO"), QStringLiteral("SUBFUNCAO"),
                        QStringLiteral("PROGRAMA"), QStringLiteral("ACAO"), QStringLiteral("RAPIDO"),
                        QStringLiteral("CONTROLE"), QStringLiteral("DATALAN")} +
                colunasAno(QStringLiteral("QT")) + colunasAno(QStringLiteral("IND")) +
                colunasAno(QStringLiteral("VL")) +
                QStringList{QStringLiteral("LEIATUAL"), QStringLiteral("DATACAD"), QStringLiteral("OPERADOR")},
            QStringLiteral("select %1 from DESPESA"), {}, &orgaos, {}, gauge(2));
        passoRotina(aposRotina, rotina);

        rotina = 4;
        // The law value of the revenue is the open unit's own to set.
        copiarLinhas(
            origem, atual, t, QStringLiteral("TBLOARECEITA"),
            {QStringLiteral("CODIGO"), QStringLiteral("DATACAD"), QStringLiteral("OPERADOR"),
             QStringLiteral("VL_PROPOSTA"), QStringLiteral("VL_LEIATUAL"), QStringLiteral("ANOLOA"),
             QStringLiteral("UND_GESTORA"), QStringLiteral("FONTE"), QStringLiteral("TIPO_LANC"),
             QStringLiteral("VERSAO_REC")},
            QStringLiteral("select %1 from TBLOARECEITA where ANOLOA = :ano and UND_GESTORA = :ug"),
            {{"ano", ano}, {"ug", unidadeGestora}}, nullptr,
            [](db::Params& v) {
                // Only VL_LEIATUAL is reset; VL_PROPOSTA keeps the source's amount.
                for (auto& [nome, valor] : v)
                    if (nome == QLatin1String("VL_LEIATUAL"))
                        valor = Currency();
            },
            gauge(1));
        // Unlike the revenue, the expense is not limited by managing unit: the local órgãos alone
        // decide which rows come.
        copiarLinhas(origem, atual, t, QStringLiteral("TBLOADESPESAS"),
                     {QStringLiteral("CONTROLE"), QStringLiteral("ORGAO"), QStringLiteral("FUNCAO"),
                      QStringLiteral("SUBFUNCAO"), QStringLiteral("PROGRAMA"), QStringLiteral("ACAO"),
                      QStringLiteral("NDESP"), QStringLiteral("FONTE"), QStringLiteral("VL_PROPOSTA"),
                      QStringLiteral("VL_LEIATUAL"), QStringLiteral("OV"), QStringLiteral("FS"),
                      QStringLiteral("DATALAN"), QStringLiteral("OPERADOR"), QStringLiteral("DATACAD"),
                      QStringLiteral("ANOLOA"), QStringLiteral("SEQUENCIA")},
                     kDespesasLoa, {{"ano", ano}}, &orgaos, {}, gauge(2, despesasPpa));
        passoRotina(aposRotina, rotina);
    } catch (const db::DbError&) {
        // Only database errors are turned into a routine failure; other exceptions pass through as
        // they are.
        throw FalhaRotina{rotina};
    }
}

// Asks, checks, backs up, connects and imports, in that order, so the target is not touched by the
// import until every check has passed. An early return gives an empty result; importado is true
// only after the transaction has ended without an exception.
ResultadoPpaLoa importarPpaLoaComMensagens(db::Database& atual, ModuloAcesso& acesso,
                                           const std::optional<ItemUnidade>& escolhida, const ParametrosPpaLoa& p)
{
    const QString ano = p.contexto.anoExercicio;
    // The messages below come before the test for a chosen unit, so nothing chosen must give an
    // empty text here rather than a dereference.
    const QString texto = escolhida ? escolhida->linha : QString();
    ui().warning(QStringLiteral("Esta opção atualizará o PPA e a LOA do ano de ") + ano + QLatin1Char('.'),
                 kCaptionSistema);
    ui().warning(QStringLiteral("Certifique-se que esta entidade pentence a ") + texto + QLatin1Char('.'),
                 kCaptionSistema);
    if (!ui().question(kCaptionSistema, QStringLiteral("Deseja Importar o PPA e a LOA da ") + texto +
                                            QStringLiteral(" para esta entidade?")))
        return {};
    if (!escolhida) {
        ui().warning(QStringLiteral("Selecione uma unidade de trabalho!"), QStringLiteral("Acesso ao Sistema"));
        return {};
    }
    // The deletion would empty what the copies then read.
    if (escolhida->id == p.idUnidadeAberta) {
        ui().warning(QStringLiteral("A unidade escolhida é a própria unidade aberta. Selecione a unidade de onde o "
                                    "PPA e a LOA serão importados."),
                     kCaptionSistema);
        return {};
    }
    // Comes before the source is opened and before any deletion; if it does not succeed, the
    // import stops.
    if (!backupAntesDaRotina(p.contexto, QStringLiteral("IMPORT_ORC"), p.backup))
        return {};
    // The list item supplies the id; the folder of the database comes from the unit's own record.
    const std::optional<UnidadeTrabalho> unidade = acesso.unidade(escolhida->id);
    if (!unidade) {
        ui().warning(QStringLiteral("UNIDADE DE TRABALHO não Localizada !"), kCaptionAtencao);
        return {};
    }
    ResultadoPpaLoa r;
    // Set before connecting, so the caller has the path tried even when the connection fails. The
    // year follows caminho directly: "dados/" and 2024 give "dados/2024/DBKVEL.FDB".
    r.caminho = db::Database::connectionText(p.servidor, unidade->caminho + ano + QStringLiteral("/DBKVEL.FDB"));
    db::Database origem;
    try {
        origem.connect(r.caminho);
    } catch (const db::DbError&) {
        ui().error(QStringLiteral("Banco de dados não localizado no ano de ") + ano + QLatin1Char('!'),
                   QStringLiteral("Aviso"));
        // Set on this path alone; the other failures leave the window open for another try.
        r.fecharJanela = true;
        return r;
    }
    try {
        // Only the target takes part in the transaction; the source is just read. FalhaRotina is
        // caught outside this call, so that it passes through atomically first.
        atual.atomically([&](db::Transaction& t) {
            importarPpaLoa(origem, atual, t, ano, p.contexto.unidadeGestora, p.aposRotina, p.progresso);
        });
    } catch (const FalhaRotina& f) {
        // The result still carries caminho, with importado left false.
        ui().message(kCaptionErro, kMensagensRotina[f.rotina - 1], MsgIcon::Error);
        return r;
    }
    ui().message(kCaptionSistema, QStringLiteral("PPA e LOA importador com Sucesso!"), MsgIcon::Question);
    r.importado = true;
    return r;
}

} // namespace tavrin
