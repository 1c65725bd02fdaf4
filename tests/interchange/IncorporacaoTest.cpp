#include "interchange/Incorporacao.h"

#include "AnosGeradosTeste.h"
#include "ArquivosIntercambioTeste.h"
#include "GeradorAno.h"
#include "LinhasConsulta.h"
#include "ScriptedInteraction.h"
#include "db/Database.h"
#include "core/Windows1252.h"
#include "db/Query.h"
#include "interchange/AberturaBalanco.h"
#include "interchange/ArquivosIntercambio.h"
#include "interchange/ExportacaoIntercambio.h"
#include "interchange/ImportacaoIntercambio.h"
#include "interchange/LeitoresImportacao.h"
#include "shell/Backup.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include <sys/stat.h>

using namespace Qt::StringLiterals;
using namespace tavrin;
using namespace tavrin::intercambio;

namespace {

TEST(Incorporacao, GroupDigitTakesTheFirstCharacterAndKeepsKCharacters)
{
    struct Caso {
        const char16_t* texto;
        int k;
        const char16_t* esperado;
    };
    const Caso casos[] = {
        {u"00012", 4, u"20012"},       {u"0012", 4, u"2012"},
        {u"00007", 4, u"20007"},       {u"000041", 5, u"200041"},
        {u"0000123", 6, u"2000123"},   {u"5", 6, u"2"},
        {u"00000012", 7, u"20000012"}, {u"ABC000001", 8, u"2BC000001"},
        {u"0001234567", 4, u"20012"},  {u"", 4, u"2"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(QString::fromUtf16(c.texto).toStdString());
        EXPECT_EQ(substituirDigitoGrupo(QString::fromUtf16(c.texto), u'2', c.k), QString::fromUtf16(c.esperado));
    }
    const std::pair<qint64, qint64> restos[] = {
        {999999, 2999999}, {1, 2000001}, {1000000, 1000000}, {2000001, 2000001}};
    for (const auto& [n, esperado] : restos)
        EXPECT_EQ(numeroRestosIncorporado(n, 2), esperado) << n;
}

TEST(Incorporacao, ManagingUnitCodeIsFourToSixLettersOrDigits)
{
    for (const char16_t* bom : {u"501001", u"5010", u"AB12C"})
        EXPECT_TRUE(unidadeGestoraIncorporadaValida(QString::fromUtf16(bom)));
    for (const char16_t* ruim : {u"123", u"12/45", u"../x", u"", u"1234567", u"50'01", u"50 01", u"5010ç"})
        EXPECT_FALSE(unidadeGestoraIncorporadaValida(QString::fromUtf16(ruim)))
            << QString::fromUtf16(ruim).toStdString();
}

// The small generated year keeps the foundation 05001 (work group 5,
// managing unit 501001) as an incorporated body.
void abrirAnoIncorporacao(db::Database& banco, const QString& caminho)
{
    test::abrirAnoGerado(banco, caminho, gerador::ParametrosGeracao::pequeno(1));
    ASSERT_EQ(banco.value(u"select count(*) from TBORGAO where INCORPORADO = 'S' and GRUPO_CONT = 5"_s).asInteger(), 1);
}

qint64 contarIncorporacao(db::Database& banco, const QString& sql)
{
    return banco.value(u"select count(*) from "_s + sql).asInteger();
}

// Each table's rows of the body and the others' rows: the body is work
// group 5, its accounts those filed under the group, its cash what moves
// them, its entries (TPLANCAMENTO the group) and the payments of its
// commitments and restos; its commitments, works and assets by their blocks.
std::map<QString, qint64> contagensCorpoIncorporado(db::Database& banco)
{
    const QString orgaos = u"(select CODIGO from TBORGAO where INCORPORADO = 'S' and GRUPO_CONT = 5)"_s;
    const QString contas = u"(select CODIGO from TBPCONTAS where GRUPO_CONTA = 5)"_s;
    const std::pair<const char16_t*, QString> grupos[] = {
        {u"TBCONCILIACAO", u"PCONTAS in "_s + contas},
        {u"TBCAIXA", u"substring(MMAA from 1 for 2) <> '00' and (CODCONTA in "_s + contas + u" or CHAVE in "_s +
                         contas +
                         u" or (RD in (0, 4) and TPLANCAMENTO = 5) or NEMP between 5000000 and 5999999 or NEMP_RP in "
                         u"(select NEMP from TBRESTOSAPG where ORGAO in "_s +
                         orgaos + u"))"_s},
        {u"TBCANCEL_RESTOS", u"ORGAO in "_s + orgaos},
        {u"TBRESTOSAPG", u"ORGAO in "_s + orgaos},
        {u"TBESTORNOLIQ", u"EMPENHO between 5000000 and 5999999"_s},
        {u"TBLIQUIDACAO", u"EMPENHO between 5000000 and 5999999"_s},
        {u"TBESTORNOEMP", u"EMPENHO between 5000000 and 5999999"_s},
        {u"TBEMPENHO", u"NEMP between 5000000 and 5999999"_s},
        {u"TBOBRA", u"NUMERO starting with '5'"_s},
        {u"TBBENS", u"CODIGO between 50000 and 59999"_s},
        {u"TBLICITACAO", u"UND_GESTORA = '501001'"_s},
        {u"TBTPPAGO", u"PCONTAS in "_s + contas},
        {u"TBREMANEJAMENTO", u"ORGAO in "_s + orgaos},
        {u"TBDECRETO", u"ORGAO in "_s + orgaos},
        {u"TBMOVEXERCANT", u"PCONTAS in "_s + contas},
        {u"TBRETENCAO_UG", u"PCONTAS in "_s + contas},
        {u"TBLOADESPESAS", u"1 = 1"_s},
        {u"TBFORNEC", u"1 = 1"_s},
    };
    std::map<QString, qint64> n;
    for (const auto& [tabela, condicao] : grupos) {
        const QString t = QString::fromUtf16(tabela);
        n[t + u" corpo"_s] = contarIncorporacao(banco, t + u" where "_s + condicao);
        n[t + u" outros"_s] = contarIncorporacao(banco, t + u" where not ("_s + condicao + u")"_s);
    }
    n[u"TBPCONTAS corpo"_s] = contarIncorporacao(banco, u"TBPCONTAS where GRUPO_CONTA = 5"_s);
    n[u"TBPCONTAS outros"_s] = contarIncorporacao(banco, u"TBPCONTAS where GRUPO_CONTA is distinct from 5"_s);
    return n;
}

TEST(Incorporacao, DeletionTakesTheBodysBlocksAndKeepsEverythingElse)
{
    QTemporaryDir pasta;
    db::Database banco;
    abrirAnoIncorporacao(banco, pasta.filePath(u"ano-incorporacao.fdb"_s));
    // An account of the body's block that a previous-year movement and a
    // retention unit name: no file brings these back, so they stay.
    const qint64 conta =
        banco.value(u"select min(CODIGO) from TBPCONTAS where CODIGO between 50000 and 59999"_s).asInteger();
    ASSERT_GT(conta, 0);
    banco.execute(
        u"insert into TBMOVEXERCANT (CODIGO, PCONTAS, MMAA, TIPO, VALOR) values (987654, :p, '002021', 1, 5)"_s,
        {{u"p"_s, conta}});
    banco.execute(u"insert into TBRETENCAO_UG (PCONTAS, UND_GESTORA) values (:p, '501001')"_s, {{u"p"_s, conta}});
    const auto antes = contagensCorpoIncorporado(banco);
    ASSERT_GT(antes.at(u"TBCAIXA corpo"_s), 0);
    ASSERT_GT(antes.at(u"TBTPPAGO corpo"_s), 0);
    // Accounts of the body's code block that another group uses (the
    // executive's revenue paid into its own bank) are not the body's: they
    // and their rows stay.
    const QString alheiasNoBloco =
        u"TBCAIXA c where (c.CODCONTA between 50000 and 59999 or c.CHAVE between 50000 and 59999) and not exists "
        u"(select 1 from TBPCONTAS p where p.GRUPO_CONTA = 5 and p.CODIGO in (c.CODCONTA, c.CHAVE))"_s;
    const QString contasAlheiasNoBloco =
        u"TBPCONTAS where CODIGO between 50000 and 59999 and GRUPO_CONTA is distinct from 5 and CODIGO in (select "
        u"CODCONTA from TBCAIXA where CODCONTA not between 50000 and 59999 union select CHAVE from TBCAIXA where "
        u"CODCONTA not between 50000 and 59999)"_s;
    const qint64 linhasAlheias = contarIncorporacao(banco, alheiasNoBloco);
    const qint64 contasAlheias = contarIncorporacao(banco, contasAlheiasNoBloco);
    ASSERT_GT(linhasAlheias, 0) << "the generated year uses no account of the body's block elsewhere";
    const qint64 aberturaDoCorpo = contarIncorporacao(
        banco, u"TBCAIXA where MMAA starting with '00' and (CODCONTA between 50000 and 59999 or CHAVE between 50000 "
               u"and 59999)"_s);

    banco.atomically([&](db::Transaction& t) { excluirDadosIncorporacao(banco, t, 5, u"501001"_s, u"032021"_s); });
    const auto depois = contagensCorpoIncorporado(banco);
    for (const auto& [chave, n] : depois) {
        SCOPED_TRACE(chave.toStdString());
        if (chave.startsWith(u"TBMOVEXERCANT") || chave.startsWith(u"TBRETENCAO_UG") ||
            chave.startsWith(u"TBLOADESPESAS") || chave.startsWith(u"TBFORNEC"))
            EXPECT_EQ(n, antes.at(chave));
        else if (chave == u"TBPCONTAS corpo")
            EXPECT_EQ(n, 1); // the account the kept rows name
        else if (chave.endsWith(u" corpo"))
            EXPECT_EQ(n, 0);
        else
            EXPECT_EQ(n, antes.at(chave));
    }
    EXPECT_EQ(contarIncorporacao(banco, alheiasNoBloco), linhasAlheias);
    EXPECT_EQ(contarIncorporacao(banco, contasAlheiasNoBloco), contasAlheias);
    // The opening rows of month 00 are never the import's.
    EXPECT_EQ(contarIncorporacao(banco, u"TBCAIXA where MMAA starting with '00' and (CODCONTA between 50000 and "
                                        u"59999 or CHAVE between 50000 and 59999)"_s),
              aberturaDoCorpo);
    EXPECT_EQ(contarIncorporacao(banco, u"TBFORNEC where MMAA = '122021'"_s), 0);
}

// The first month from March up to which the incorporated organs' rows can
// go: no row of a later month names a commitment or restos a pagar of theirs
// of that month or before (the import refuses such a month before deleting).
QString mesLivreIncorporados(db::Database& banco)
{
    const QString orgaos = u"(select CODIGO from TBORGAO where INCORPORADO = 'S')"_s;
    const QString sql =
        u"select (select count(*) from TBEMPENHO e where e.ORGAO in %1 and e.MMAA <= :c and ("
        u"exists (select 1 from TBCAIXA x where x.NEMP = e.NEMP and x.MMAA > :c) or "
        u"exists (select 1 from TBLIQUIDACAO x where x.EMPENHO = e.NEMP and x.MMAA > :c) or "
        u"exists (select 1 from TBESTORNOEMP x where x.EMPENHO = e.NEMP and x.MMAA > :c) or "
        u"exists (select 1 from TBESTORNOLIQ x where x.EMPENHO = e.NEMP and x.MMAA > :c))) + "
        u"(select count(*) from TBRESTOSAPG r where r.ORGAO in %1 and r.MMAA <= :c and ("
        u"exists (select 1 from TBCAIXA x where x.NEMP_RP = r.NEMP and x.ANO_RP = r.ANO and x.MMAA > :c) or "
        u"exists (select 1 from TBCANCEL_RESTOS x where x.NEMP = r.NEMP and x.ANO = r.ANO and x.MMAA > :c) or "
        u"exists (select 1 from TBLIQUIDACAO_RP x where x.EMPENHO = r.NEMP and x.ANO = r.ANO and x.MMAA > :c))) "
        u"from RDB$DATABASE"_s.arg(orgaos);
    for (int mes = 3; mes <= 11; ++mes) {
        const QString c = QString::number(mes).rightJustified(2, u'0') + u"2021"_s;
        if (banco.value(sql, {{u"c"_s, c}}).asInteger() == 0)
            return c;
    }
    return {};
}

// Export of the keyed-in incorporations up to a month, then the deletion
// that the import runs before loading them. The month is one the import
// deletes up to (from March, so that months before and after it move).
TEST(Incorporacao, KeyedInExportAndDeletionTakeTheIncorporatedOrgansUpToTheCompetencia)
{
    QTemporaryDir pasta;
    db::Database banco;
    abrirAnoIncorporacao(banco, pasta.filePath(u"ano-digitadas.fdb"_s));
    const QString comp = mesLivreIncorporados(banco);
    ASSERT_FALSE(comp.isEmpty()) << "o ano gerado não tem mês até o qual as incorporações podem ser excluídas";
    const QString seguinte = QString::number(comp.left(2).toInt() + 1).rightJustified(2, u'0') + u"2021"_s;
    const QString saida = pasta.filePath(u"saida"_s);
    QDir().mkpath(saida);
    QStringList log;
    OpcoesExportacao o{saida, comp, u"201001"_s};
    o.digitadas = true;
    EXPECT_EQ(exportarCompetencia(banco, o, {[&](const QString& l) { log << l; }, {}, {}}), 11);
    EXPECT_FALSE(log.join(u'\n').contains(u"RECIBO"_s));
    const auto linhas = [&](const QString& tabela) {
        QFile f(QDir(saida).filePath(nomeArquivoIntercambio(u"201001"_s, tabela, comp)));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << tabela.toStdString();
        return f.readAll().count("\r\n");
    };
    EXPECT_EQ(QDir(saida).entryList(QDir::Files).size(), 31); // 30 tables and the record of the export
    EXPECT_FALSE(QFile::exists(QDir(saida).filePath(nomeArquivoIntercambio(u"201001"_s, u"RECIBO", comp))));
    for (const char16_t* vazio : {u"CONTABIL", u"CONTABILRPPS", u"PCONTAS"})
        EXPECT_EQ(linhas(QString::fromUtf16(vazio)), 0);

    const QString orgaos = u"ORGAO in (select CODIGO from TBORGAO where INCORPORADO = 'S')"_s;
    const QString contas = u"(select CODIGO from TBPCONTAS where GRUPO_CONTA in (select GRUPO_CONT from TBORGAO "
                           u"where INCORPORADO = 'S'))"_s;
    const std::pair<const char16_t*, QString> arquivos[] = {
        {u"EMPENHO", u"TBEMPENHO where "_s + orgaos},
        {u"DECRETO", u"TBDECRETO where "_s + orgaos},
        {u"LIQUIDACAO", u"TBLIQUIDACAO where "_s + orgaos},
        {u"RESTOSAPG", u"TBRESTOSAPG where "_s + orgaos},
        {u"CAIXA", u"TBCAIXA where (CODCONTA in "_s + contas + u" or CHAVE in "_s + contas + u")"_s},
    };
    for (const auto& [arquivo, selecao] : arquivos) {
        SCOPED_TRACE(QString::fromUtf16(arquivo).toStdString());
        const qint64 ate = contarIncorporacao(banco, selecao + u" and MMAA <= '%1'"_s.arg(comp));
        EXPECT_EQ(linhas(QString::fromUtf16(arquivo)), ate);
        if (QStringView(arquivo) != u"RESTOSAPG")
            EXPECT_GT(ate, 0);
        ASSERT_GT(contarIncorporacao(banco, selecao + u" and MMAA = '%1'"_s.arg(seguinte)) +
                      contarIncorporacao(banco, u"TBEMPENHO where MMAA = '%1'"_s.arg(seguinte)),
                  0);
    }

    // The deletion takes the same rows and leaves the later months' and the
    // others'.
    std::map<QString, qint64> antes;
    for (const auto& [arquivo, selecao] : arquivos) {
        const QString t = QString::fromUtf16(arquivo);
        antes[t + u" depois"_s] = contarIncorporacao(banco, selecao + u" and MMAA > '%1'"_s.arg(comp));
        antes[t + u" outros"_s] = contarIncorporacao(banco, selecao.section(u" where "_s, 0, 0) + u" where not ("_s +
                                                                selecao.section(u" where "_s, 1) + u")"_s);
    }
    banco.atomically([&](db::Transaction& t) {
        // The import's own check agrees: nothing left would name what goes.
        ASSERT_TRUE(referenciasIncorporacoesDigitadas(banco, t, comp).empty());
        excluirIncorporacoesDigitadas(banco, t, comp);
    });
    for (const auto& [arquivo, selecao] : arquivos) {
        const QString t = QString::fromUtf16(arquivo);
        SCOPED_TRACE(t.toStdString());
        EXPECT_EQ(contarIncorporacao(banco, selecao + u" and MMAA <= '%1'"_s.arg(comp)), 0);
        EXPECT_EQ(contarIncorporacao(banco, selecao + u" and MMAA > '%1'"_s.arg(comp)), antes[t + u" depois"_s]);
        EXPECT_EQ(contarIncorporacao(banco, selecao.section(u" where "_s, 0, 0) + u" where not ("_s +
                                                selecao.section(u" where "_s, 1) + u")"_s),
                  antes[t + u" outros"_s]);
    }
}

// The opening rows as a multiset, without the codes the import gives anew
// (and the null amounts it stores as 0,00).
QStringList linhasAbertura(db::Database& banco)
{
    QStringList linhas;
    db::Query q(banco);
    q.setSql(u"select CHAVE, CODCONTA, DC, DATAMOV, VALOR, FORNECEDOR, HISTORICO, TPPAGO, MMAA, NEMP_RP, "
             u"coalesce(VL_EMP, 0) "
             u"from TBCAIXA where RD = 0 and OE = 0"_s);
    q.open();
    for (const auto& l : q.rows()) {
        QStringList c;
        for (const db::Value& v : l)
            c << v.asString();
        linhas << c.join(u'|');
    }
    linhas.sort();
    return linhas;
}

TEST(Incorporacao, OpeningBalanceGoesAndComesBackWhole)
{
    QTemporaryDir pasta;
    db::Database banco;
    abrirAnoIncorporacao(banco, pasta.filePath(u"ano-abertura.fdb"_s));
    const QString saida = pasta.filePath(u"abertura"_s);
    QDir().mkpath(saida);
    const qint64 abertura = contarIncorporacao(banco, u"TBCAIXA where RD = 0 and OE = 0"_s);
    ASSERT_GT(abertura, 0);
    QStringList log;
    const auto registrar = [&](const QString& l) { log << l; };
    ASSERT_TRUE(exportarAberturaBalanco(banco, saida, u"201001"_s, u"032021"_s, registrar));
    const QString arquivo = QDir(saida).filePath(u"201001ABERTURA_BALANCO032021.txt"_s);
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    f.close();
    const QList<QByteArray> linhas = bytes.split('\n');
    EXPECT_EQ(bytes.count("\r\n"), abertura);
    EXPECT_EQ(linhas.front().count('|'), 45);
    EXPECT_FALSE(exportarAberturaBalanco(banco, pasta.filePath(u"nenhuma"_s), u"201001"_s, u"032021"_s, registrar));
    EXPECT_EQ(log.last(), kPastaInvalida);

    const QStringList antes = linhasAbertura(banco);
    const auto soma = [&] {
        return banco.value(u"select sum(VALOR) from TBCAIXA where RD = 0 and OE = 0"_s).asString();
    };
    const QString somaAntes = soma();
    const qint64 pares = contarIncorporacao(banco, u"TBTPPAGO"_s);
    // A pair the rows use, missing here, comes back active.
    banco.execute(u"delete from TBTPPAGO p where exists (select 1 from TBCAIXA c where c.RD = 0 and c.OE = 0 "
                  u"and c.CODCONTA = p.PCONTAS and c.TPPAGO = p.TPPAGO)"_s);
    const qint64 maior = banco.value(u"select max(CODIGO) from TBCAIXA where not (RD = 0 and OE = 0)"_s).asInteger();

    ContextoRotinas contexto;
    contexto.competencia = u"032021"_s;
    contexto.idUnidade = u"01"_s;
    contexto.pastaPrograma = pasta.path() + u"/"_s;
    const OpcoesImportacao opcoes{saida, u"032021"_s, u"201001"_s};
    const auto importar = [&](const QByteArray& conteudo) {
        QFile g(arquivo);
        EXPECT_TRUE(g.open(QIODevice::WriteOnly | QIODevice::Truncate));
        g.write(conteudo);
        g.close();
        test::ScriptedInteraction interacao;
        interacao.yes();
        log.clear();
        const auto r = importarAberturaBalanco(banco, contexto, opcoes, {[&] { log.clear(); }, registrar},
                                               [](const QString&) { return ResultadoBackup::Realizado; });
        return std::pair(r, interacao.messages());
    };

    // A line without its DATAMOV: nothing of the run stays, tbTPPago included.
    QList<QByteArray> estragada = linhas;
    QList<QByteArray> campos = estragada[1].split('|');
    campos[6].clear();
    estragada[1] = campos.join('|');
    const qint64 paresAntes = contarIncorporacao(banco, u"TBTPPAGO"_s);
    EXPECT_EQ(importar(estragada.join('\n')).first, ResultadoImportacao::LeitorFalhou);
    EXPECT_EQ(log.mid(log.size() - 5).join(u'/').toStdString(),
              (u"Data danificada no arquivo de importação!/Arquivo 201001ABERTURA_BALANCO032021.txt, linha 2: campo "
               u"DATAMOV vazio//"_s +
               kErroImportarAberturaBalanco + u"/"_s)
                  .toStdString());
    EXPECT_EQ(linhasAbertura(banco).join(u'\n').toStdString(), antes.join(u'\n').toStdString());
    EXPECT_EQ(contarIncorporacao(banco, u"TBTPPAGO"_s), paresAntes);

    const auto [r, mensagens] = importar(bytes);
    EXPECT_EQ(r, ResultadoImportacao::Concluida);
    EXPECT_EQ(mensagens.last(), u"Importação Concluída. Confira os dados importados."_s);
    EXPECT_EQ(linhasAbertura(banco).join(u'\n').toStdString(), antes.join(u'\n').toStdString());
    EXPECT_EQ(soma(), somaAntes);
    EXPECT_EQ(contarIncorporacao(banco, u"TBTPPAGO"_s), pares);
    // Codes after the highest left, one per row.
    EXPECT_EQ(banco.value(u"select min(CODIGO) from TBCAIXA where RD = 0 and OE = 0"_s).asInteger(),
              std::max(maior + 1, linhas.front().left(6).toLongLong()));

    // An empty file: the opening rows go and the run succeeds.
    EXPECT_EQ(importar({}).first, ResultadoImportacao::Concluida);
    EXPECT_EQ(contarIncorporacao(banco, u"TBCAIXA where RD = 0 and OE = 0"_s), 0);
}

// An opening-balance file the import refuses says what is wrong with it and
// where, as the competência's files do: "não encontrado" heads a missing
// file only. Nothing of the run stays, and a FIFO in the file's place is
// refused instead of waited on.
TEST(Incorporacao, OpeningBalanceRefusalSaysWhatIsWrongAndWhere)
{
    QTemporaryDir pasta;
    db::Database banco;
    abrirAnoIncorporacao(banco, pasta.filePath(u"ano-abertura-recusas.fdb"_s));
    ASSERT_GE(contarIncorporacao(banco, u"TBCAIXA where RD = 0 and OE = 0"_s), 2);
    const QString saida = pasta.filePath(u"abertura"_s);
    QDir().mkpath(saida);
    ASSERT_TRUE(exportarAberturaBalanco(banco, saida, u"201001"_s, u"032021"_s, [](const QString&) {}));
    const QString arquivo = QDir(saida).filePath(u"201001ABERTURA_BALANCO032021.txt"_s);
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> linhas = f.readAll().split('\n');
    f.close();
    // An account the year's chart lacks, as the file writes it.
    const qint64 semConta = banco.value(u"select max(CODIGO) + 1 from TBPCONTAS"_s).asInteger();
    ASSERT_LT(semConta, 100000);
    const QByteArray contaAusente = QByteArray::number(semConta).rightJustified(5, '0');
    const QStringList antes = linhasAbertura(banco);
    const qint64 pares = contarIncorporacao(banco, u"TBTPPAGO"_s);

    // Line 2 with field `campo` (0-based) replaced, or removed when null.
    const auto segunda = [&](int campo, const QByteArray& valor) {
        QList<QByteArray> l = linhas;
        QList<QByteArray> c = l[1].split('|');
        if (valor.isNull())
            c.removeAt(campo);
        else
            c[campo] = valor;
        l[1] = c.join('|');
        return l.join('\n');
    };
    enum Como { Bytes, Ausente, Pasta, Fifo };
    struct Caso {
        const char* nome;
        Como como;
        QByteArray conteudo;
        QString titulo, motivo;
    };
    const QString arq = u"Arquivo 201001ABERTURA_BALANCO032021.txt"_s;
    const QString comum = u": não é um arquivo comum (pasta, dispositivo, FIFO ou ligação para um deles)"_s;
    const std::vector<Caso> casos = {
        {"the file missing", Ausente, {}, u"Arquivo de importação não encontrado!"_s, arq + u": arquivo ausente"_s},
        {"a folder in its place", Pasta, {}, u"Arquivo de importação ilegível!"_s, arq + comum},
        {"a FIFO in its place", Fifo, {}, u"Arquivo de importação ilegível!"_s, arq + comum},
        {"a field too few", Bytes, segunda(10, QByteArray()), u"Linha danificada no arquivo de importação!"_s,
         arq + u", linha 2: 44 campos, o registro tem 45"_s},
        {"an amount with a point", Bytes, segunda(7, "12.50"), u"Valor danificado no arquivo de importação!"_s,
         arq + u", linha 2: campo VALOR: \"12.50\" não é um valor no formato 0,00"_s},
        {"a letter in a commitment number", Bytes, segunda(21, "12a"), u"Valor danificado no arquivo de importação!"_s,
         arq + u", linha 2: campo NEMP: \"12a\" não é um número"_s},
        {"an impossible release date", Bytes, segunda(15, "31/02/2021"), u"Data danificada no arquivo de importação!"_s,
         arq + u", linha 2: campo DTLIBERACAO: data inválida \"31/02/2021\""_s},
        {"an account the chart lacks", Bytes, segunda(2, contaAusente),
         u"O banco de dados recusou uma linha do arquivo de importação!"_s,
         arq + u", linha 2: a conta "_s + QString::fromLatin1(contaAusente) +
             u" (CODCONTA) não está no Plano de Contas deste exercício"_s},
        {"a counterpart account the chart lacks", Bytes, segunda(1, contaAusente),
         u"O banco de dados recusou uma linha do arquivo de importação!"_s,
         arq + u", linha 2: a conta "_s + QString::fromLatin1(contaAusente) +
             u" (CHAVE) não está no Plano de Contas deste exercício"_s},
    };

    ContextoRotinas contexto;
    contexto.competencia = u"032021"_s;
    contexto.idUnidade = u"01"_s;
    contexto.pastaPrograma = pasta.path() + u"/"_s;
    const OpcoesImportacao opcoes{saida, u"032021"_s, u"201001"_s};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QFile::remove(arquivo);
        QDir(arquivo).removeRecursively();
        switch (c.como) {
        case Bytes: {
            QFile g(arquivo);
            ASSERT_TRUE(g.open(QIODevice::WriteOnly));
            g.write(c.conteudo);
            break;
        }
        case Ausente:
            break;
        case Pasta:
            ASSERT_TRUE(QDir().mkpath(arquivo));
            break;
        case Fifo:
            ASSERT_EQ(::mkfifo(QFile::encodeName(arquivo).constData(), 0600), 0);
            break;
        }
        test::ScriptedInteraction interacao;
        interacao.yes();
        QStringList log;
        const auto r = importarAberturaBalanco(banco, contexto, opcoes,
                                               {[&] { log.clear(); }, [&](const QString& l) { log << l; }},
                                               [](const QString&) { return ResultadoBackup::Realizado; });
        EXPECT_EQ(r, ResultadoImportacao::LeitorFalhou);
        EXPECT_EQ(log.mid(log.size() - 5).join(u'\n').toStdString(),
                  (QStringList{c.titulo, c.motivo, QString(),
                               u"E R R O - Não foi possível importar todas as informações de ABERTURA DE BALANÇO!"_s,
                               QString()})
                      .join(u'\n')
                      .toStdString());
        if (c.como != Ausente)
            EXPECT_FALSE(log.contains(u"Arquivo de importação não encontrado!"_s));
        EXPECT_EQ(linhasAbertura(banco), antes);
        EXPECT_EQ(contarIncorporacao(banco, u"TBTPPAGO"_s), pares);
    }
}

} // namespace

namespace {

// Lines of the opening-balance file made from an exported one: their codes,
// account sources and note numbers, loaded in a transaction taken back after
// each case.
TEST(Incorporacao, OpeningBalanceCodesSourcesAndNotes)
{
    QTemporaryDir pasta;
    db::Database banco;
    abrirAnoIncorporacao(banco, pasta.filePath(u"ano-abertura-codigos.fdb"_s));
    ASSERT_TRUE(exportarAberturaBalanco(banco, pasta.path(), u"201001"_s, u"032021"_s, [](const QString&) {}));
    const QString arquivo = pasta.filePath(u"201001ABERTURA_BALANCO032021.txt"_s);
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> modelo = f.readAll().split('\r').front().split('|');
    f.close();
    const QByteArray conta = modelo[2];
    // A pair the year already holds inactive stays as it is.
    banco.execute(u"update or insert into TBTPPAGO (PCONTAS, TPPAGO, ATIVA) values (:p, '997', 'N') "
                  u"matching (PCONTAS, TPPAGO)"_s,
                  {{u"p"_s, conta.toLongLong()}});
    const qint64 maior = banco.value(u"select max(CODIGO) from TBCAIXA where not (RD = 0 and OE = 0)"_s).asInteger();
    ASSERT_GT(maior, 120);
    const auto linhaAbertura = [&](qint64 codigo, const char* fonte, const char* dataNota) {
        QList<QByteArray> c = modelo;
        c[0] = QByteArray::number(codigo).rightJustified(6, '0');
        c[16] = fonte;
        c[17] = dataNota;
        c[18] = "123";
        c[19] = "A";
        return c.join('|');
    };

    struct Caso {
        const char* nome;
        std::vector<qint64> arquivo;
        std::vector<qint64> esperado;
    };
    const std::vector<Caso> casos = {
        {"first code under the highest", {120, 120, 121}, {maior + 1, maior + 1, maior + 2}},
        {"first code above the highest keeps its codes", {900000, 5, 5}, {900000, 900001, 900001}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QFile g(arquivo);
        ASSERT_TRUE(g.open(QIODevice::WriteOnly | QIODevice::Truncate));
        g.write(linhaAbertura(c.arquivo[0], "998", "") + "\r\n" + linhaAbertura(c.arquivo[1], "998", "02/01/2021") +
                "\r\n" + linhaAbertura(c.arquivo[2], "997", "") + "\r\n");
        g.close();
        db::Transaction t(banco);
        EXPECT_TRUE(carregarAberturaBalanco(banco, t, arquivo, [](const QString&) {}));
        db::Query q(banco, &t);
        q.setSql(u"select CODIGO, NUMERONF, SERIENF from TBCAIXA where RD = 0 and OE = 0 order by ID"_s);
        q.open();
        std::vector<qint64> codigos;
        QStringList notas;
        for (const auto& l : q.rows()) {
            codigos.push_back(l[0].asInteger());
            notas << (l[1].isNull() ? u"null"_s : l[1].asString() + u'/' + l[2].asString());
        }
        EXPECT_EQ(codigos, c.esperado);
        // A note number without its date is not kept.
        EXPECT_EQ(notas, (QStringList{u"null"_s, u"123/A"_s, u"null"_s}));
        // The two lines of one pair add one active source; the inactive one stays.
        EXPECT_EQ(banco
                      .value(u"select list(TPPAGO || ATIVA, ',') from (select TPPAGO, ATIVA from TBTPPAGO "
                             u"where PCONTAS = :p and TPPAGO in ('997', '998') order by TPPAGO)"_s,
                             {{u"p"_s, conta.toLongLong()}}, &t)
                      .asString(),
                  u"997N,998S"_s);
        t.rollback();
    }
}

// The keyed-in rows of `origem` up to `comp` exported into `arquivos`.
void exportarDigitadas(db::Database& origem, const QString& arquivos, const QString& comp)
{
    QDir().mkpath(arquivos);
    OpcoesExportacao o{arquivos, comp, u"201001"_s};
    o.digitadas = true;
    exportarCompetencia(origem, o, {[](const QString&) {}, {}, {}});
}

// The keyed-in import of `arquivos` up to `comp` into `destino` (the
// program's folder `pastaPrograma`), its question answered yes and its
// backup made: the result, the run's log in `log` and, when given, the
// messages shown in `mensagens`.
ResultadoImportacao importarDigitadas(db::Database& destino, const QString& pastaPrograma, const QString& arquivos,
                                      const QString& comp, QStringList& log, QStringList* mensagens = nullptr)
{
    ContextoRotinas contexto;
    contexto.competencia = comp;
    contexto.idUnidade = u"01"_s;
    contexto.pastaPrograma = pastaPrograma + u"/"_s;
    const OpcoesImportacao opcoes{arquivos, comp, u"201001"_s};
    test::ScriptedInteraction ui;
    ui.yes();
    const auto linha = [&log](const QString& l) { log << l; };
    const auto leitores =
        leitoresArquivosImportacao(destino, {opcoes, ModoImportacao::Digitadas, u"00000000191"_s}, linha);
    const ResultadoImportacao r =
        importarIncorporacoesDigitadas(destino, contexto, opcoes, {[&log] { log.clear(); }, linha}, leitores,
                                       [](const QString&) { return ResultadoBackup::Realizado; });
    if (mensagens)
        *mensagens = ui.messages();
    return r;
}

} // namespace

// The keyed-in rows of 032021 carried to another installation of the unit
// whose incorporated rows of the year are gone: commitments and their
// movements come back as they were, cancellations of restos a pagar take
// the numbers after the highest there, a cash row the database refuses (a
// required column empty) is logged, the others stay and the run ends with
// the cash error line.
TEST(Incorporacao, KeyedInImportStoresWhatItCanAndNumbersCancellationsAfterTheHighest)
{
    QTemporaryDir pasta;
    db::Database origem;
    abrirAnoIncorporacao(origem, pasta.filePath(u"origem.fdb"_s));
    const QString comp = u"032021"_s;
    const QString arquivos = pasta.filePath(u"digitadas"_s);
    exportarDigitadas(origem, arquivos, comp);
    const auto arquivo = [&](const char16_t* tabela) {
        return QDir(arquivos).filePath(nomeArquivoIntercambio(u"201001"_s, tabela, comp));
    };
    // The files are changed below: the set goes as one without the record
    // of its export.
    ASSERT_TRUE(QFile::remove(QDir(arquivos).filePath(nomeArquivoIntercambio(u"201001"_s, kArquivoConferencia, comp))));

    // Three cancellations whatever their numbers in the file, built from the
    // year's one cancellation; one cash row without its account.
    const TabelaIntercambio& tCanc = tabelaIntercambio(u"CANCELRESTOS");
    {
        db::Query q(origem);
        QStringList colunas;
        for (const CampoIntercambio& c : tCanc.campos)
            colunas << QString::fromLatin1(c.nome);
        q.setSql(u"select %1 from TBCANCEL_RESTOS"_s.arg(colunas.join(u", ")));
        q.open();
        ASSERT_FALSE(q.eof());
        std::vector<QStringList> linhas;
        for (const char16_t* numero : {u"000007", u"000003", u"000900"}) {
            QStringList campos = lerLinhaIntercambio(tCanc, linhaIntercambio(tCanc, q.rows().front()));
            campos[test::campoIntercambioTeste(tCanc, "NUMERO_EST")] = QString::fromUtf16(numero);
            linhas.push_back(campos);
        }
        test::gravarCamposIntercambioTeste(arquivo(u"CANCELRESTOS"), linhas);
    }
    db::Database destino;
    abrirAnoIncorporacao(destino, pasta.filePath(u"destino.fdb"_s));
    destino.atomically([&](db::Transaction& t) { excluirIncorporacoesDigitadas(destino, t, u"122021"_s); });
    // One cancellation left in the year, numbered 41: the three of the file
    // follow it whatever their numbers there.
    destino.execute(u"delete from TBCANCEL_RESTOS where NUMERO_EST <> (select min(NUMERO_EST) from TBCANCEL_RESTOS)"_s);
    destino.execute(u"update TBCANCEL_RESTOS set NUMERO_EST = 41"_s);
    const auto contar = [&](db::Database& b, const QString& sql) { return b.value(u"select count(*) from "_s + sql); };
    const qint64 contratos = contar(destino, u"TBCONTRATO"_s).asInteger();
    const qint64 recibos = contar(destino, u"TBRECIBO"_s).asInteger();
    const qint64 caixaAntes = contar(destino, u"TBCAIXA"_s).asInteger();
    const qint64 empenhosAntes = contar(destino, u"TBEMPENHO"_s).asInteger();
    const qint64 maiorEstorno = destino.value(u"select coalesce(max(CODIGO), 0) from TBESTORNOEMP"_s).asInteger();

    QStringList log;
    const auto importar = [&] { return importarDigitadas(destino, pasta.path(), arquivos, comp, log); };

    // A cash date that does not exist is no refused row: the whole run goes back.
    const TabelaIntercambio& tCaixa = tabelaIntercambio(u"CAIXA");
    auto caixa = test::camposArquivoIntercambioTeste(arquivo(u"CAIXA"), tCaixa);
    ASSERT_GT(caixa.size(), 2u);
    auto ruim = caixa;
    ruim[0][test::campoIntercambioTeste(tCaixa, "DATAMOV")] = u"31/02/2021"_s;
    test::gravarCamposIntercambioTeste(arquivo(u"CAIXA"), ruim);
    EXPECT_EQ(importar(), ResultadoImportacao::LeitorFalhou);
    EXPECT_TRUE(log.contains(kDataImportacaoDanificada)) << log.join(u'\n').toStdString();
    EXPECT_EQ(contar(destino, u"TBEMPENHO"_s).asInteger(), empenhosAntes);
    EXPECT_EQ(contar(destino, u"TBCANCEL_RESTOS"_s).asInteger(), 1);

    caixa[1][test::campoIntercambioTeste(tCaixa, "TPLANCAMENTO")].clear();
    test::gravarCamposIntercambioTeste(arquivo(u"CAIXA"), caixa);
    const auto r = importar();
    EXPECT_EQ(r, ResultadoImportacao::LeitorFalhou) << log.join(u'\n').toStdString();
    ASSERT_GE(log.size(), 2);
    EXPECT_EQ(log[log.size() - 2], kErroCaixaDigitadas) << log.join(u'\n').toStdString();
    EXPECT_EQ(log.filter(u"CODIGO CAIXA ("_s).size(), 1);
    EXPECT_EQ(contar(destino, u"TBCAIXA"_s).asInteger(), caixaAntes + qint64(caixa.size()) - 1);

    EXPECT_EQ(destino
                  .value(u"select list(NUMERO_EST, ',') from (select NUMERO_EST from TBCANCEL_RESTOS "
                         u"order by NUMERO_EST)"_s)
                  .asString(),
              u"41,42,43,44"_s);
    // Commitment reversals follow the highest code; everything else of the
    // incorporated organs up to the competência is back.
    const QString doCorpo = u" where ORGAO in (select CODIGO from TBORGAO where INCORPORADO = 'S') and MMAA <= "
                            u"'032021'"_s;
    for (const char16_t* tabela : {u"TBEMPENHO", u"TBLIQUIDACAO", u"TBESTORNOEMP", u"TBDECRETO"}) {
        const QString sql = QString::fromUtf16(tabela) + doCorpo;
        EXPECT_EQ(contar(destino, sql).asInteger(), contar(origem, sql).asInteger()) << sql.toStdString();
    }
    EXPECT_GT(contar(destino, u"TBESTORNOEMP"_s + doCorpo).asInteger(), 0);
    EXPECT_EQ(
        contar(destino, u"TBESTORNOEMP"_s + doCorpo + u" and CODIGO <= "_s + QString::number(maiorEstorno)).asInteger(),
        0);
    EXPECT_EQ(contar(destino, u"TBCONTRATO"_s).asInteger(), contratos);
    EXPECT_EQ(contar(destino, u"TBRECIBO"_s).asInteger(), recibos);
}

// A contract belongs to its participant: the keyed-in import, which deletes
// the incorporated procurements before their files bring them back, gives the
// receiving database's contracts back to the participants that came back (no
// file carries contracts); a participant the files no longer bring takes its
// contract with it, and nothing else of the table changes.
TEST(Incorporacao, KeyedInImportKeepsTheContractsOfTheParticipantsBroughtBack)
{
    QTemporaryDir pasta;
    db::Database origem, destino;
    abrirAnoIncorporacao(origem, pasta.filePath(u"origem.fdb"_s));
    abrirAnoIncorporacao(destino, pasta.filePath(u"destino.fdb"_s));
    const QString comp = u"122021"_s;
    const QString contratos = u"select NUMERO, LICITACAO, TIPOLICI, UND_GESTORA, FORNECEDOR, DATA, VALOR, OPERADOR, "
                              u"DATACAD from TBCONTRATO%1 order by LICITACAO, TIPOLICI, UND_GESTORA, FORNECEDOR, "
                              u"NUMERO"_s;
    const QString incorporados = u" where UND_GESTORA in (select UND_GESTORA from TBORGAO where INCORPORADO = 'S') "
                                 u"and LICITACAO in (select NUMERO from TBLICITACAO where MMAA <= '122021')"_s;
    const QStringList doCorpo = test::linhasConsulta(destino, contratos.arg(incorporados));
    ASSERT_GE(doCorpo.size(), 2) << "o ano gerado não tem contratos das licitações incorporadas";

    // The sending database no longer has the first participant (nor its contract).
    const QStringList primeiro = doCorpo.front().split(u'|');
    const db::Params participante = {
        {u"l"_s, primeiro[1]}, {u"t"_s, primeiro[2]}, {u"u"_s, primeiro[3]}, {u"f"_s, primeiro[4]}};
    const QString doParticipante =
        u" where LICITACAO = :l and TIPOLICI = :t and UND_GESTORA = :u and FORNECEDOR = :f"_s;
    origem.execute(u"delete from TBADITIVOLICI"_s + doParticipante, participante);
    origem.execute(u"delete from TBCONTRATO"_s + doParticipante, participante);
    origem.execute(u"delete from TBLICIFORNEC where NUMERO = :l and TIPOLICI = :t and UND_GESTORA = :u and "
                   u"FORNECEDOR = :f"_s,
                   participante);
    QStringList esperado;
    {
        db::Query q(destino);
        q.setSql(contratos.arg(u" where not (LICITACAO = :l and TIPOLICI = :t and UND_GESTORA = :u and FORNECEDOR "
                               u"= :f)"_s));
        q.bind(participante);
        q.open();
        for (const auto& linha : q.rows()) {
            QStringList campos;
            for (const db::Value& v : linha)
                campos << v.asString();
            esperado << campos.join(u'|');
        }
    }

    const QString arquivos = pasta.filePath(u"digitadas"_s);
    exportarDigitadas(origem, arquivos, comp);
    QStringList log;
    const ResultadoImportacao r = importarDigitadas(destino, pasta.path(), arquivos, comp, log);
    ASSERT_TRUE(r == ResultadoImportacao::Concluida || r == ResultadoImportacao::ConcluidaComLinhasDeFora)
        << log.join(u'\n').toStdString();
    EXPECT_EQ(test::linhasConsulta(destino, contratos.arg(QString())), esperado);
    EXPECT_EQ(destino
                  .value(u"select count(*) from TBLICIFORNEC where NUMERO = :l and TIPOLICI = :t and UND_GESTORA = "
                         u":u and FORNECEDOR = :f"_s,
                         participante)
                  .asInteger(),
              0);
}

// The keyed-in export's gauge of the commitments, and its file of restos a
// pagar liquidations by commitment whatever the months (the liquidations of
// the latest months are given to restos of an incorporated organ).
TEST(Incorporacao, KeyedInExportGaugeAndRestosLiquidationsByCommitment)
{
    QTemporaryDir pasta;
    db::Database banco;
    abrirAnoIncorporacao(banco, pasta.filePath(u"ano-liquidacoes-rp.fdb"_s));
    banco.execute(u"update TBRESTOSAPG set ORGAO = (select first 1 CODIGO from TBORGAO where INCORPORADO = 'S') "
                  u"where NEMP || ANO in (select first 4 EMPENHO || ANO from TBLIQUIDACAO_RP order by MMAA desc, "
                  u"EMPENHO desc)"_s);
    // Two payroll groups of the year.
    for (const char16_t* codigo : {u"FOLHA01", u"FOLHA02"})
        banco.execute(u"insert into TBGRUPOFOLHA (CODIGO, DESCRICAO, UND_GESTORA, MMAA) values (:c, 'FOLHA DA "
                      u"FUNDACAO', (select first 1 UND_GESTORA from TBORGAO where INCORPORADO = 'S'), '022021')"_s,
                      {{u"c"_s, QString::fromUtf16(codigo)}});
    const QString saida = pasta.filePath(u"saida"_s);
    QDir().mkpath(saida);
    OpcoesExportacao o{saida, u"122021"_s, u"201001"_s};
    o.digitadas = true;
    std::vector<std::pair<int, int>> gauge;
    exportarCompetencia(
        banco, o, {[](const QString&) {}, [&gauge](int feitas, int total) { gauge.emplace_back(feitas, total); }, {}});
    // The commitments' gauge counts their reversals, liquidations and
    // liquidation reversals, not the payroll groups written beside them.
    const auto doCorpo = [&](const QString& tabela) {
        return banco
            .value(u"select count(*) from %1 where MMAA <= '122021' and ORGAO in (select CODIGO from TBORGAO where "
                   u"INCORPORADO = 'S')"_s.arg(tabela))
            .asInteger();
    };
    const int empenhos = int(doCorpo(u"TBEMPENHO"_s) + doCorpo(u"TBESTORNOEMP"_s) + doCorpo(u"TBLIQUIDACAO"_s) +
                             doCorpo(u"TBESTORNOLIQ"_s));
    EXPECT_NE(std::find(gauge.begin(), gauge.end(), std::make_pair(empenhos, empenhos)), gauge.end());
    EXPECT_EQ(std::count_if(gauge.begin(), gauge.end(), [&](const auto& g) { return g.second == empenhos + 2; }), 0);
    const TabelaIntercambio& t = tabelaIntercambio(u"LIQUIDACAORP");
    QStringList lidos;
    for (const QStringList& campos : test::camposArquivoIntercambioTeste(
             QDir(saida).filePath(nomeArquivoIntercambio(u"201001"_s, u"LIQUIDACAORP", u"122021"_s)), t))
        lidos << QString::number(campos[test::campoIntercambioTeste(t, "EMPENHO")].toLongLong());
    const QStringList esperados =
        test::linhasConsulta(banco, u"select EMPENHO from TBLIQUIDACAO_RP where MMAA <= '122021' and EMPENHO || ANO "
                                    u"in (select NEMP || ANO from TBRESTOSAPG where ORGAO in (select CODIGO from "
                                    u"TBORGAO where INCORPORADO = 'S')) order by EMPENHO"_s);
    ASSERT_GE(esperados.size(), 2) << "o ano gerado não tem liquidações de restos a pagar";
    EXPECT_EQ(lidos, esperados);
}

namespace {

// The month before or after "MMAAAA", in the same year.
QString mesVizinho(const QString& competencia, int passo)
{
    return QString::number(competencia.left(2).toInt() + passo).rightJustified(2, u'0') + competencia.mid(2);
}

QString mesAnoTeste(const QString& competencia)
{
    return competencia.left(2) + u'/' + competencia.mid(2);
}

// The keyed-in import up to a month deletes the incorporated commitments of
// that month and before, and its files bring back nothing later: a payment
// of a later month naming such a commitment would be left without it. The
// import refuses before it deletes, naming the payment and the commitment,
// and the receiving database stays as it was; from the payment's month on
// (and before the commitment's) the import runs.
TEST(Incorporacao, KeyedInImportRefusesWhileALaterPaymentNamesACommitmentItWouldDelete)
{
    QTemporaryDir pasta;
    db::Database origem, destino;
    abrirAnoIncorporacao(origem, pasta.filePath(u"origem.fdb"_s));
    abrirAnoIncorporacao(destino, pasta.filePath(u"destino.fdb"_s));
    const QString incorporados = u"(select CODIGO from TBORGAO where INCORPORADO = 'S')"_s;
    const QStringList pago = test::linhasConsulta(
        destino, u"select first 1 e.NEMP, e.MMAA, x.CODIGO, x.MMAA from TBEMPENHO e join TBCAIXA x on x.NEMP = e.NEMP "
                 u"where e.ORGAO in "_s +
                     incorporados + u" and x.MMAA > e.MMAA order by x.MMAA desc, x.CODIGO"_s);
    ASSERT_EQ(pago.size(), 1) << "o ano gerado não tem empenho incorporado pago num mês seguinte";
    const QStringList p = pago.front().split(u'|');
    const QString empenho = p[0], mesEmpenho = p[1].trimmed(), caixa = p[2], mesPagamento = p[3].trimmed();
    ASSERT_GE(mesEmpenho.left(2).toInt(), 2);
    // Nothing else spanning the months imported below names the body's rows
    // (a row of the commitment's month or later naming a commitment or
    // restos a pagar of the payment's month or before, and later than it):
    // the refusals list the payment alone, and the runs meet nothing.
    const QString atravessa = u" x join TBEMPENHO e on e.NEMP = x.%1 where e.ORGAO in "_s + incorporados +
                              u" and e.MMAA <= :pagamento and x.MMAA >= :empenho and x.MMAA > e.MMAA"_s;
    const QStringList outros = {
        u"TBLIQUIDACAO"_s + atravessa.arg(u"EMPENHO"_s),
        u"TBESTORNOEMP"_s + atravessa.arg(u"EMPENHO"_s),
        u"TBESTORNOLIQ"_s + atravessa.arg(u"EMPENHO"_s),
        u"TBCAIXA"_s + atravessa.arg(u"NEMP"_s) + u" and x.CODIGO <> :caixa"_s,
        u"TBRESTOSAPG where ORGAO in "_s + incorporados,
    };
    ASSERT_EQ(destino
                  .value(u"select (select count(*) from "_s + outros.join(u") + (select count(*) from "_s) +
                             u") from RDB$DATABASE"_s,
                         {{u"pagamento"_s, mesPagamento}, {u"empenho"_s, mesEmpenho}, {u"caixa"_s, caixa.toLongLong()}})
                  .asInteger(),
              0);

    const QStringList tabelas = {u"TBEMPENHO"_s, u"TBLIQUIDACAO"_s,  u"TBESTORNOEMP"_s, u"TBCAIXA"_s,
                                 u"TBFORNEC"_s,  u"TBLICITACAO"_s,   u"TBLICIFORNEC"_s, u"TBCONTRATO"_s,
                                 u"TBDECRETO"_s, u"TBCONCILIACAO"_s, u"TBOBRA"_s,       u"TBBENS"_s};
    const auto retrato = [&] {
        QStringList linhas;
        for (const QString& t : tabelas)
            linhas << t << test::linhasConsulta(destino, u"select * from %1 order by 1, 2"_s.arg(t));
        return linhas;
    };
    const auto importar = [&](const QString& comp, QStringList& log, QStringList& mensagens) {
        const QString arquivos = pasta.filePath(u"digitadas"_s + comp);
        exportarDigitadas(origem, arquivos, comp);
        return importarDigitadas(destino, pasta.path(), arquivos, comp, log, &mensagens);
    };

    // Refused: the commitment's month and the month before the payment.
    for (const QString& comp : {mesEmpenho, mesVizinho(mesPagamento, -1)}) {
        SCOPED_TRACE(comp.toStdString());
        const QStringList antes = retrato();
        QStringList log, mensagens;
        EXPECT_EQ(importar(comp, log, mensagens), ResultadoImportacao::CompetenciaReferenciada)
            << log.join(u'\n').toStdString() << mensagens.join(u'\n').toStdString();
        const QString esperada =
            u"Não é possível importar as incorporações digitadas até %1: estes registros se referem a empenhos ou "
            u"restos a pagar que a exclusão das incorporações até %1 tiraria, e os arquivos não os trazem de volta:"
            u"\r\n- pagamento nº %2 (caixa), de %3, do empenho %4\r\n\r\nNada foi excluído nem importado. Importe as "
            u"incorporações exportadas na competência %3, a do registro mais recente, ou posterior."_s.arg(
                mesAnoTeste(comp), caixa, mesAnoTeste(mesPagamento), empenho);
        EXPECT_TRUE(mensagens.contains(esperada)) << mensagens.join(u'\n').toStdString();
        EXPECT_TRUE(log.contains(esperada)) << log.join(u'\n').toStdString();
        EXPECT_EQ(retrato(), antes);
    }
    // Run: the month before the commitment's (nothing of it goes) and the
    // payment's (the payment goes and comes back with it).
    for (const QString& comp : {mesVizinho(mesEmpenho, -1), mesPagamento}) {
        SCOPED_TRACE(comp.toStdString());
        QStringList log, mensagens;
        const auto r = importar(comp, log, mensagens);
        EXPECT_TRUE(r == ResultadoImportacao::Concluida || r == ResultadoImportacao::ConcluidaComLinhasDeFora)
            << log.join(u'\n').toStdString() << mensagens.join(u'\n').toStdString();
        EXPECT_EQ(destino
                      .value(u"select count(*) from TBCAIXA where NEMP = :e and MMAA = :m"_s,
                             {{u"e"_s, empenho.toLongLong()}, {u"m"_s, mesPagamento}})
                      .asInteger(),
                  origem
                      .value(u"select count(*) from TBCAIXA where NEMP = :e and MMAA = :m"_s,
                             {{u"e"_s, empenho.toLongLong()}, {u"m"_s, mesPagamento}})
                      .asInteger());
    }
}

// Each kind of row the keyed-in deletion would leave naming a row it takes.
// In the generated year, inside a transaction taken back after each case, a
// commitment (or restos a pagar) with a row of a later month is given, with
// everything of it that names an organ, to the incorporated foundation: up
// to the parent's month the row is listed; up to its own month it goes with
// the parent, unless the deletion would not take it (a payment from a bank
// of no incorporated body, which the files do not carry).
TEST(Incorporacao, KeyedInDeletionListsEachKindOfRowItWouldLeaveNamingWhatItTakes)
{
    QTemporaryDir pasta;
    db::Database b;
    abrirAnoIncorporacao(b, pasta.filePath(u"ano-referencias.fdb"_s));
    const QString fundacao = u"(select CODIGO from TBORGAO where INCORPORADO = 'S' and GRUPO_CONT = 5)"_s;
    const QStringList doEmpenho = {
        u"update TBEMPENHO set ORGAO = %1 where NEMP = :k1"_s.arg(fundacao),
        u"update TBLIQUIDACAO set ORGAO = %1 where EMPENHO = :k1"_s.arg(fundacao),
        u"update TBESTORNOEMP set ORGAO = %1 where EMPENHO = :k1"_s.arg(fundacao),
        u"update TBESTORNOLIQ set ORGAO = %1 where EMPENHO = :k1"_s.arg(fundacao),
    };
    const QStringList dosRestos = {
        u"update TBRESTOSAPG set ORGAO = %1 where NEMP = :k1 and ANO = :k2"_s.arg(fundacao),
        u"update TBCANCEL_RESTOS set ORGAO = %1 where NEMP = :k1 and ANO = :k2"_s.arg(fundacao),
    };
    struct Caso {
        const char* tipo;
        // The parent's keys and month (of the commitment for a reversal of
        // liquidation), the row's number and month.
        QString escolher;
        const QStringList& mover;
        QString linha; // %1 number, %2 month, %3 commitment, %4 restos' year
        bool ficaNoProprioMes;
        // The row moved to the month after its own (the year has none later
        // than its parent).
        QString adiar = {};
    };
    const std::vector<Caso> casos = {
        {"liquidação",
         u"select first 1 e.NEMP, null, e.MMAA, x.CODIGO, x.MMAA from TBEMPENHO e join TBLIQUIDACAO x on x.EMPENHO = "
         u"e.NEMP where x.MMAA > e.MMAA order by x.CODIGO"_s,
         doEmpenho, u"- liquidação nº %1, de %2, do empenho %3"_s, false},
        {"anulação de empenho",
         u"select first 1 e.NEMP, null, e.MMAA, x.CODIGO, x.MMAA from TBEMPENHO e join TBESTORNOEMP x on x.EMPENHO = "
         u"e.NEMP where x.MMAA > e.MMAA order by x.CODIGO"_s,
         doEmpenho, u"- anulação de empenho nº %1, de %2, do empenho %3"_s, false},
        {"estorno de liquidação",
         u"select first 1 q.EMPENHO, null, q.MMAA, x.CODIGO, x.MMAA from TBLIQUIDACAO q join TBESTORNOLIQ x on "
         u"x.EMPENHO = q.EMPENHO and x.PARCELA = q.PARCELA where x.MMAA < '122021' order by x.CODIGO"_s,
         doEmpenho, u"- estorno de liquidação nº %1, de %2, do empenho %3"_s, false,
         u"update TBESTORNOLIQ set MMAA = :m where CODIGO = :n"_s},
        {"cancelamento de restos a pagar",
         u"select first 1 r.NEMP, r.ANO, r.MMAA, x.NUMERO_EST, x.MMAA from TBRESTOSAPG r join TBCANCEL_RESTOS x on "
         u"x.NEMP = r.NEMP and x.ANO = r.ANO where x.MMAA > r.MMAA order by x.NUMERO_EST"_s,
         dosRestos, u"- cancelamento de restos a pagar nº %1, de %2, dos restos a pagar %3/%4"_s, false},
        {"liquidação de restos a pagar",
         u"select first 1 r.NEMP, r.ANO, r.MMAA, x.CODIGO, x.MMAA from TBRESTOSAPG r join TBLIQUIDACAO_RP x on "
         u"x.EMPENHO = r.NEMP and x.ANO = r.ANO where x.MMAA > r.MMAA order by x.CODIGO"_s,
         dosRestos, u"- liquidação de restos a pagar nº %1, de %2, dos restos a pagar %3/%4"_s, false},
        {"pagamento de restos a pagar",
         u"select first 1 r.NEMP, r.ANO, r.MMAA, x.CODIGO, x.MMAA from TBRESTOSAPG r join TBCAIXA x on x.NEMP_RP = "
         u"r.NEMP and x.ANO_RP = r.ANO where x.MMAA > r.MMAA and not exists (select 1 from TBPCONTAS c where "
         u"c.GRUPO_CONTA in (select GRUPO_CONT from TBORGAO where INCORPORADO = 'S') and c.CODIGO in (x.CODCONTA, "
         u"x.CHAVE)) order by x.CODIGO"_s,
         dosRestos, u"- pagamento de restos a pagar nº %1 (caixa), de %2, dos restos a pagar %3/%4"_s, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipo);
        db::Transaction t(b);
        db::Query q(b, &t);
        q.setSql(c.escolher);
        q.open();
        ASSERT_FALSE(q.eof()) << "o ano gerado não tem " << c.tipo;
        const db::Params chaves = {{u"k1"_s, q.field(0)}, {u"k2"_s, q.field(1)}};
        const QString pai = q.field(0).asString(), ano = q.field(1).asString().trimmed();
        const QString mesPai = q.field(2).asString().trimmed();
        const QString numero = q.field(3).asString();
        QString mes = q.field(4).asString().trimmed();
        q.close();
        if (!c.adiar.isEmpty()) {
            mes = mesVizinho(mes, 1);
            b.execute(c.adiar, {{u"m"_s, mes}, {u"n"_s, numero.toLongLong()}}, &t);
        }
        for (const QString& sql : c.mover) {
            db::Params p;
            for (const auto& par : chaves)
                if (sql.contains(u':' + par.first))
                    p.push_back(par);
            b.execute(sql, p, &t);
        }
        const QString esperada = ano.isEmpty() ? c.linha.arg(numero, mesAnoTeste(mes), pai)
                                               : c.linha.arg(numero, mesAnoTeste(mes), pai, ano);
        const auto linhas = [&](const QString& comp) {
            QStringList l;
            for (const QString& s :
                 mensagemIncorporacoesReferenciadas(comp, referenciasIncorporacoesDigitadas(b, t, comp))
                     .split(u"\r\n"_s))
                if (s.startsWith(u"- "_s))
                    l << s;
            return l;
        };
        EXPECT_TRUE(linhas(mesPai).contains(esperada)) << linhas(mesPai).join(u'\n').toStdString();
        // The month before the row's: still listed; its own: gone with the parent.
        if (mesVizinho(mes, -1) >= mesPai)
            EXPECT_TRUE(linhas(mesVizinho(mes, -1)).contains(esperada));
        EXPECT_EQ(linhas(mes).contains(esperada), c.ficaNoProprioMes) << linhas(mes).join(u'\n').toStdString();
        t.rollback();
    }
}

// The refusal lists ten rows and counts the rest, and names the latest
// month of them all (when one is later than the import's) as the one whose
// export brings them.
TEST(Incorporacao, KeyedInRefusalListsTenRowsAndNamesTheLatestMonth)
{
    std::vector<ReferenciaDigitada> referencias;
    for (int i = 1; i <= 11; ++i)
        referencias.push_back({u"liquidação nº %1"_s.arg(i), u"032021"_s, 1000000 + i, {}});
    referencias.push_back({u"pagamento nº 7 (caixa)"_s, u"052021"_s, 2000001, u"2020"_s});
    const QStringList linhas = mensagemIncorporacoesReferenciadas(u"022021"_s, referencias).split(u"\r\n"_s);
    ASSERT_EQ(linhas.size(), 14);
    EXPECT_EQ(linhas[1], u"- liquidação nº 1, de 03/2021, do empenho 1000001"_s);
    EXPECT_EQ(linhas[10], u"- liquidação nº 10, de 03/2021, do empenho 1000010"_s);
    EXPECT_EQ(linhas[11], u"- e mais 2 registro(s)."_s);
    EXPECT_EQ(linhas[13], u"Nada foi excluído nem importado. Importe as incorporações exportadas na competência "
                          u"05/2021, a do registro mais recente, ou posterior."_s);
    // Ten rows: no count; rows of the import's months only: no month to name.
    referencias.resize(10);
    for (auto& r : referencias)
        r.competencia = u"022021"_s;
    const QStringList dez = mensagemIncorporacoesReferenciadas(u"022021"_s, referencias).split(u"\r\n"_s);
    ASSERT_EQ(dez.size(), 13);
    EXPECT_EQ(dez[10], u"- liquidação nº 10, de 02/2021, do empenho 1000010"_s);
    EXPECT_EQ(dez[12], u"Nada foi excluído nem importado."_s);
}

} // namespace
