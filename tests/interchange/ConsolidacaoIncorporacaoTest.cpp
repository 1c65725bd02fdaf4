// The consolidation of incorporated bodies over real files: the executive E
// is the small generated 2021 (seed 1); the bodies B8 and B9 are the small
// generated 2021 of seeds 2 and 3, exported with the incorporation option at
// 122021 and turned into what a body of work group 8 or 9 writes: every
// organ, managing unit and commitment number of the body's year moved into
// its group (the generator numbers commitments by their organ's group, so a
// year whose organs are all of group G numbers them in G000000 to G999999).
// What the import must place in the blocks is then the files' own rows.
// B8 keyed in a December accounting entry (RD 4) on two accounts of its
// chart that no work group files, as a body's installation does.
#include "interchange/ImportacaoIntercambio.h"

#include "AnosGeradosTeste.h"
#include "ArquivosIntercambioTeste.h"
#include "GeradorAno.h"
#include "ScriptedInteraction.h"
#include "core/Contexto.h"
#include "core/Currency.h"
#include "core/Windows1252.h"
#include "db/Database.h"
#include "db/Query.h"
#include "interchange/ArquivosIntercambio.h"
#include "interchange/ExportacaoIntercambio.h"
#include "interchange/Incorporacao.h"
#include "interchange/LeitoresImportacao.h"
#include "registries/PlanoContas.h"
#include "registries/Registry.h"
#include "registries/RegistrosOrcamento.h"
#include "shell/Bancos.h"
#include "shell/Sessao.h"
#include "treasury/LancamentoCaixa.h"
#include "treasury/LancamentoContabil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>

using namespace Qt::StringLiterals;
using namespace tavrin;
using namespace tavrin::intercambio;

namespace {

const QString kCompetenciaConsolidacao = u"122021"_s;

// A commitment-like number of the body's year (group digit g, n below
// 100.000) moved into block G: G, g, then n on five digits.
QString numeroCorpoConsolidacao(const QString& texto, int grupo)
{
    const qint64 x = texto.toLongLong();
    if (texto.isEmpty() || x < 1000000)
        return texto;
    EXPECT_LT(x % 1000000, 100000) << texto.toStdString();
    return QString::number(grupo * 1000000LL + (x / 1000000) * 100000 + x % 1000000);
}

// The body's files as its own installation of work group `grupo` writes
// them: organs "0xxxx" and managing units "x01001" take G as their first
// character, organs are of group G, commitment numbers (and the annulment
// codes numbered like them) lie in G's block. Named after the body's unit.
// Returns the organs the files name.
QSet<QString> escreverCorpoConsolidacao(const QString& origem, const QString& destino, int grupo, const QString& ug)
{
    QSet<QString> orgaos;
    QDir().mkpath(destino);
    const QString g = QString::number(grupo);
    for (const TabelaIntercambio& t : tabelasIntercambio()) {
        const QString entrada =
            QDir(origem).filePath(nomeArquivoIntercambio(u"201001"_s, t.nome, kCompetenciaConsolidacao));
        if (!QFile::exists(entrada))
            continue;
        auto linhas = test::camposArquivoIntercambioTeste(entrada, t);
        for (QStringList& campos : linhas)
            for (qsizetype i = 0; i < campos.size(); ++i) {
                const QString nome = QString::fromLatin1(t.campos[std::size_t(i)].nome);
                QString& c = campos[i];
                const bool orgao = nome == u"ORGAO" || (t.nome == u"ORGAO" && nome == u"CODIGO");
                if (c.isEmpty())
                    continue;
                if (orgao || nome == u"UND_GESTORA" || nome == u"UND_GESTORA_LICI")
                    c = g + c.mid(1);
                else if (nome == u"NEMP" || nome == u"EMPENHO" || nome == u"NEMP_RP" ||
                         (t.nome == u"ESTORNOEMP" && nome == u"CODIGO"))
                    c = numeroCorpoConsolidacao(c, grupo);
                else if (t.nome == u"ORGAO" && nome == u"GRUPO_CONT")
                    c = g;
                if (orgao)
                    orgaos.insert(c);
            }
        // The year's units all become the body's one: a payroll group code that two of them registered is
        // the body's once, as its own installation would hold it.
        if (t.nome == u"GRUPOFOLHA") {
            QSet<QString> chaves;
            const auto indice = [&](const char* nome) {
                for (std::size_t i = 0; i < t.campos.size(); ++i)
                    if (qstrcmp(t.campos[i].nome, nome) == 0)
                        return qsizetype(i);
                ADD_FAILURE() << nome;
                return qsizetype(0);
            };
            const qsizetype codigo = indice("CODIGO"), unidade = indice("UND_GESTORA");
            linhas.erase(std::remove_if(linhas.begin(), linhas.end(),
                                        [&](const QStringList& campos) {
                                            const QString chave = campos[codigo] + u'|' + campos[unidade];
                                            if (chaves.contains(chave))
                                                return true;
                                            chaves.insert(chave);
                                            return false;
                                        }),
                         linhas.end());
        }
        test::gravarCamposIntercambioTeste(
            QDir(destino).filePath(nomeArquivoIntercambio(ug, t.nome, kCompetenciaConsolidacao)), linhas);
    }
    return orgaos;
}

struct MovimentoConsolidacao {
    const char16_t* arquivo;
    const char16_t* tabela;
    const char16_t* bloco; // the body's rows in E; @ the group digit
};

const std::vector<MovimentoConsolidacao>& movimentosConsolidacao()
{
    static const std::vector<MovimentoConsolidacao> m = {
        {u"EMPENHO", u"TBEMPENHO", u"NEMP between @000000 and @999999"},
        {u"ESTORNOEMP", u"TBESTORNOEMP", u"EMPENHO between @000000 and @999999"},
        {u"LIQUIDACAO", u"TBLIQUIDACAO", u"EMPENHO between @000000 and @999999"},
        {u"ESTORNOLIQUIDACAO", u"TBESTORNOLIQ", u"EMPENHO between @000000 and @999999"},
        {u"RESTOSAPG", u"TBRESTOSAPG", u"NEMP between @000000 and @999999"},
        {u"CANCELRESTOS", u"TBCANCEL_RESTOS", u"NUMERO_EST between @00000 and @99999"},
        {u"LIQUIDACAORP", u"TBLIQUIDACAO_RP", u"EMPENHO between @000000 and @999999"},
        {u"CAIXA", u"TBCAIXA", u"CODCONTA between @0000 and @9999"},
        {u"CONCILIACAO", u"TBCONCILIACAO", u"PCONTAS between @0000 and @9999"},
    };
    return m;
}

// Per movement table and amount column: the exact sum and the row count of
// the body's block in E ("dentro") or of the rest of E ("fora").
std::map<QString, QString> somasConsolidacao(db::Database& e, int grupo, bool dentro)
{
    std::map<QString, QString> r;
    for (const MovimentoConsolidacao& m : movimentosConsolidacao()) {
        const QString tabela = QString::fromUtf16(m.tabela);
        QString onde = QString::fromUtf16(m.bloco).replace(u'@', QString::number(grupo));
        if (!dentro)
            onde = u"not ("_s + onde + u")"_s;
        r[tabela] = e.value(u"select count(*) from %1 where %2"_s.arg(tabela, onde)).asString();
        for (const CampoIntercambio& c : tabelaIntercambio(m.arquivo).campos)
            if (c.tipo == TipoCampoIntercambio::Valor) {
                const QString coluna = QString::fromLatin1(c.nome);
                r[tabela + u'.' + coluna] =
                    e.value(u"select coalesce(sum(%2), 0) from %1 where %3"_s.arg(tabela, coluna, onde))
                        .asCurrency()
                        .format();
            }
    }
    return r;
}

// The same sums over the body's files: the rows its export selected.
std::map<QString, QString> somasArquivosConsolidacao(const QString& pasta, const QString& ug)
{
    std::map<QString, QString> r;
    for (const MovimentoConsolidacao& m : movimentosConsolidacao()) {
        const QString tabela = QString::fromUtf16(m.tabela);
        const TabelaIntercambio& t = tabelaIntercambio(m.arquivo);
        std::map<QString, Currency> somas;
        int linhas = 0;
        for (const CampoIntercambio& c : t.campos)
            if (c.tipo == TipoCampoIntercambio::Valor)
                somas[QString::fromLatin1(c.nome)] = Currency();
        const auto arquivo = test::camposArquivoIntercambioTeste(
            QDir(pasta).filePath(nomeArquivoIntercambio(ug, t.nome, kCompetenciaConsolidacao)), t);
        for (const QStringList& campos : arquivo) {
            ++linhas;
            for (qsizetype i = 0; i < campos.size(); ++i) {
                const QString nome = QString::fromLatin1(t.campos[std::size_t(i)].nome);
                // An amount a row holds null is written empty.
                if (somas.contains(nome) && !campos[i].isEmpty())
                    somas[nome] += Currency::parse(campos[i]).value();
            }
        }
        r[tabela] = QString::number(linhas);
        for (const auto& [coluna, soma] : somas)
            r[tabela + u'.' + coluna] = soma.format();
    }
    return r;
}

// Every row of the interchange's tables, sorted: the whole of E to compare.
QStringList despejoConsolidacao(db::Database& e)
{
    static const QStringList tabelas = {
        u"TBDECRETO"_s,     u"TBORGAO"_s,         u"TBPROGRAMA"_s,  u"TBACAO"_s,          u"TBLEIS"_s,
        u"TBLOADESPESAS"_s, u"TBREMANEJAMENTO"_s, u"TBLICITACAO"_s, u"TBLICIFORNEC"_s,    u"TBADITIVOLICI"_s,
        u"TBOBRA"_s,        u"TBBENS"_s,          u"TBFORNEC"_s,    u"TBEMPENHO"_s,       u"TBESTORNOEMP"_s,
        u"TBLIQUIDACAO"_s,  u"TBESTORNOLIQ"_s,    u"TBRESTOSAPG"_s, u"TBLIQUIDACAO_RP"_s, u"TBCANCEL_RESTOS"_s,
        u"TBCONTABIL"_s,    u"TBPCONTAS"_s,       u"TBTPPAGO"_s,    u"TBRECEITACONTA"_s,  u"TBCAIXA"_s,
        u"TBCONCILIACAO"_s, u"TBCONTRATO"_s,      u"TBRECIBO"_s};
    QStringList linhas;
    for (const QString& t : tabelas) {
        db::Query q(e);
        q.setSql(u"select * from %1"_s.arg(t));
        q.open();
        for (const auto& linha : q.rows()) {
            QStringList partes{t};
            for (const db::Value& v : linha)
                partes << v.asString();
            linhas << partes.join(u'|');
        }
    }
    linhas.sort();
    return linhas;
}

// An accounting entry of 10,00 keyed in on 20 December by the entry's own
// save, debiting and crediting two accounts of the year no work group files
// (an entry on a chart account never names a bank account); its code.
int lancamentoContabilDezembro(db::Database& b)
{
    db::Query q(b);
    q.setSql(u"select first 2 CODIGO from TBPCONTAS where TIPOCONTA <> '1' and GRUPO_CONTA is null and "
             u"substring(CONTABIL_PCASP from 1 for 1) in ('1', '2') order by CODIGO"_s);
    q.open();
    const auto contas = q.rows();
    if (contas.size() != 2) {
        ADD_FAILURE() << "o ano do corpo não tem duas contas do patrimônio fora de grupo de trabalho";
        return 0;
    }
    LancamentoContabil l;
    l.codConta = int(contas[0][0].asInteger());
    l.chave = int(contas[1][0].asInteger());
    l.fornecedor = b.value(u"select min(CPFCNPJ) from TBFORNEC"_s).asString();
    l.grupo = int(b.value(u"select min(GRUPO_CONT) from TBORGAO where AUTARQUIA = 'S'"_s).asInteger());
    l.dataMov = QDate(2021, 12, 20);
    l.valor = Currency::fromUnits(10);
    l.historico = u"AJUSTE DE CLASSIFICACAO PATRIMONIAL"_s;
    try {
        return gravarLancamentoContabil(
            b, l, {kCompetenciaConsolidacao, u"2"_s, u"00000000191"_s, u"TESTE"_s, QDate(2021, 12, 31)}, u"2"_s);
    } catch (const RecusaCaixa& e) {
        ADD_FAILURE() << e.texto().toStdString();
        return 0;
    }
}

class ConsolidacaoIncorporacao : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        pasta_ = std::make_unique<QTemporaryDir>();
        ctx().CpfOperador = u"00000000191"_s;
        ctx().VersaoReceita = u"2"_s;
        for (const auto& [grupo, semente] : {std::pair{8, 2}, std::pair{9, 3}}) {
            db::Database b;
            test::abrirAnoGerado(b, pasta_->filePath(u"corpo-%1.fdb"_s.arg(grupo)),
                                 gerador::ParametrosGeracao::pequeno(semente));
            if (grupo == 8)
                ASSERT_GT(lancamentoContabilDezembro(b), 0);
            const QString exportada = pasta_->filePath(u"exportado-%1"_s.arg(grupo));
            QDir().mkpath(exportada);
            SaidaExportacao saida;
            saida.linha = [](const QString&) {};
            OpcoesExportacao opcoes{exportada, kCompetenciaConsolidacao, u"201001"_s};
            opcoes.incorporacao = true;
            exportarCompetencia(b, opcoes, saida);
            orgaosCorpo_[grupo] = escreverCorpoConsolidacao(exportada, pastaCorpo(grupo), grupo, ugCorpo(grupo));
        }
    }
    static void TearDownTestSuite() { pasta_.reset(); }

    static QString pastaCorpo(int grupo) { return pasta_->filePath(u"corpo-%1"_s.arg(grupo)); }
    static QString ugCorpo(int grupo) { return QString::number(grupo) + u"01001"_s; }

    // E with the bodies' organs registered as incorporated, of their group
    // and managing unit, as the executive keeps them.
    static void abrirExecutivo(db::Database& e, const QString& nome)
    {
        test::abrirAnoGerado(e, pasta_->filePath(nome), gerador::ParametrosGeracao::pequeno(1));
        for (int grupo : {8, 9})
            for (const QString& codigo : orgaosCorpo_.at(grupo))
                e.execute(u"insert into TBORGAO (CODIGO, DESCR, PODER, GRUPO_CONT, AUTARQUIA, INCORPORADO, "
                          u"UND_GESTORA) values (:codigo, :descr, '2', :grupo, 'N', 'S', :ug)"_s,
                          {{u"codigo"_s, codigo},
                           {u"descr"_s, u"CORPO %1 ÓRGÃO %2"_s.arg(grupo).arg(codigo)},
                           {u"grupo"_s, grupo},
                           {u"ug"_s, ugCorpo(grupo)}});
    }

    struct ResultadoConsolidacao {
        ResultadoImportacao resultado;
        QStringList log;
    };
    static ResultadoConsolidacao importarCorpo(db::Database& e, int grupo, const QString& pasta = {})
    {
        ctx().CompetenciaAtual = kCompetenciaConsolidacao;
        ContextoRotinas contexto;
        contexto.competencia = kCompetenciaConsolidacao;
        contexto.idUnidade = u"01"_s;
        contexto.pastaPrograma = pasta_->path() + u"/"_s;
        const OpcoesImportacao opcoes{pasta.isEmpty() ? pastaCorpo(grupo) : pasta, kCompetenciaConsolidacao,
                                      ugCorpo(grupo)};
        test::ScriptedInteraction interacao;
        interacao.yes();
        ResultadoConsolidacao r;
        const auto linha = [&r](const QString& l) { r.log << l; };
        ParametrosLeitura parametros{opcoes, ModoImportacao::Consolidacao, u"00000000191"_s};
        parametros.grupo = grupo;
        const auto leitores = leitoresArquivosImportacao(e, parametros, linha);
        r.resultado = importarIncorporacao(e, contexto, opcoes, grupo, u"%1 - CORPO %1"_s.arg(grupo),
                                           {[&r] { r.log.clear(); }, linha}, leitores,
                                           [](const QString&) { return ResultadoBackup::Realizado; });
        return r;
    }

    static inline std::unique_ptr<QTemporaryDir> pasta_;
    static inline std::map<int, QSet<QString>> orgaosCorpo_;
};

TEST_F(ConsolidacaoIncorporacao, EachBodyLandsInItsBlockToTheCentAndAReimportChangesNothing)
{
    db::Database e;
    abrirExecutivo(e, u"executivo.fdb"_s);
    // E's own rows use neither digit.
    for (int grupo : {8, 9})
        for (const auto& [tabela, linhas] : somasConsolidacao(e, grupo, true))
            if (!tabela.contains(u'.'))
                ASSERT_EQ(linhas, u"0"_s) << tabela.toStdString() << " " << grupo;
    const auto foraAntes = somasConsolidacao(e, 8, false);
    // One of B8's suppliers is already E's (under E's own name and code).
    const TabelaIntercambio& tForn = tabelaIntercambio(u"FORNECEDOR");
    const QByteArray fornecedores = test::bytesArquivoIntercambioTeste(
        QDir(pastaCorpo(8)).filePath(nomeArquivoIntercambio(ugCorpo(8), u"FORNECEDOR", kCompetenciaConsolidacao)));
    const QStringList fornecedor =
        lerLinhaIntercambio(tForn, textoWindows1252(fornecedores.left(fornecedores.indexOf('\r'))));
    const QString cpf = fornecedor[test::campoIntercambioTeste(tForn, "CPFCNPJ")];
    if (e.value(u"select count(*) from TBFORNEC where CPFCNPJ = :c"_s, {{u"c"_s, cpf}}).asInteger() == 0)
        e.execute(u"update TBFORNEC set CPFCNPJ = :c where CODIGO = (select min(CODIGO) from TBFORNEC)"_s,
                  {{u"c"_s, cpf}});
    const QString fornecedorE =
        e.value(u"select CODIGO || ' ' || NOME from TBFORNEC where CPFCNPJ = :c"_s, {{u"c"_s, cpf}}).asString();

    for (int grupo : {8, 9}) {
        const auto r = importarCorpo(e, grupo);
        ASSERT_EQ(r.resultado, ResultadoImportacao::Concluida) << grupo << "\n" << r.log.join(u'\n').toStdString();
        // The chart accounts E already has are dropped with their line.
        EXPECT_TRUE(r.log.filter(u"já cadastrada no sistema."_s).filter(u"CONTA CONTABIL ("_s).size() > 0);
    }
    for (int grupo : {8, 9}) {
        const auto arquivos = somasArquivosConsolidacao(pastaCorpo(grupo), ugCorpo(grupo));
        ASSERT_NE(arquivos.at(u"TBEMPENHO"_s), u"0"_s);
        EXPECT_EQ(somasConsolidacao(e, grupo, true), arquivos) << grupo;
    }
    // Nothing of E outside the two blocks changed.
    auto fora = somasConsolidacao(e, 8, false);
    const auto dentro9 = somasConsolidacao(e, 9, true);
    for (const auto& [chave, valor] : foraAntes) {
        if (chave.contains(u'.'))
            EXPECT_EQ((Currency::parse(fora.at(chave)).value() - Currency::parse(dentro9.at(chave)).value()).format(),
                      valor)
                << chave.toStdString();
        else
            EXPECT_EQ(fora.at(chave).toLongLong() - dentro9.at(chave).toLongLong(), valor.toLongLong())
                << chave.toStdString();
    }
    // The supplier E already had is left as it was, and no second one made.
    EXPECT_EQ(
        e.value(u"select list(CODIGO || ' ' || NOME) from TBFORNEC where CPFCNPJ = :c"_s, {{u"c"_s, cpf}}).asString(),
        fornecedorE);
    // No contract from a body.
    EXPECT_EQ(e.value(u"select count(*) from TBCONTRATO where UND_GESTORA starting with '8' or UND_GESTORA "
                      u"starting with '9'"_s)
                  .asInteger(),
              0);

    // B8 again: the body's rows replaced, every sum as it was; its
    // accounting entry there once.
    const QString lancamentos = u"select count(*) from TBCAIXA where RD = 4 and TPLANCAMENTO = 8"_s;
    EXPECT_EQ(e.value(lancamentos).asInteger(), 1);
    const auto antes = despejoConsolidacao(e);
    const auto somas8 = somasConsolidacao(e, 8, true);
    const auto r = importarCorpo(e, 8);
    ASSERT_EQ(r.resultado, ResultadoImportacao::Concluida) << r.log.join(u'\n').toStdString();
    EXPECT_EQ(somasConsolidacao(e, 8, true), somas8);
    EXPECT_EQ(somasConsolidacao(e, 9, true), dentro9);
    EXPECT_EQ(somasConsolidacao(e, 8, false), fora);
    EXPECT_EQ(despejoConsolidacao(e).size(), antes.size());
    EXPECT_EQ(e.value(lancamentos).asInteger(), 1);
}

TEST_F(ConsolidacaoIncorporacao, BadCashDateLeavesTheExecutiveAsItWas)
{
    db::Database e;
    abrirExecutivo(e, u"executivo-falha.fdb"_s);
    ASSERT_EQ(importarCorpo(e, 8).resultado, ResultadoImportacao::Concluida);
    const auto antes = despejoConsolidacao(e);

    // B8's set with one cash date that does not exist.
    const QString ruim = pasta_->filePath(u"corpo-8-data-ruim"_s);
    QDir().mkpath(ruim);
    for (const QString& nome : QDir(pastaCorpo(8)).entryList(QDir::Files))
        QFile::copy(QDir(pastaCorpo(8)).filePath(nome), QDir(ruim).filePath(nome));
    const QString caixa = QDir(ruim).filePath(nomeArquivoIntercambio(ugCorpo(8), u"CAIXA", kCompetenciaConsolidacao));
    QByteArray bytes = test::bytesArquivoIntercambioTeste(caixa);
    const qsizetype data = bytes.indexOf("/2021|");
    ASSERT_GT(data, 5);
    bytes.replace(data - 5, 5, "31/02");
    test::gravarArquivoIntercambioTeste(caixa, bytes);

    const auto r = importarCorpo(e, 8, ruim);
    EXPECT_EQ(r.resultado, ResultadoImportacao::LeitorFalhou);
    EXPECT_TRUE(r.log.contains(kDataImportacaoDanificada)) << r.log.join(u'\n').toStdString();
    EXPECT_TRUE(r.log.contains(kErroArquivoImportacao.arg(QFileInfo(caixa).fileName())))
        << r.log.join(u'\n').toStdString();
    EXPECT_EQ(despejoConsolidacao(e), antes);
}

TEST_F(ConsolidacaoIncorporacao, ReimportKeepsTheAmendmentsContractAndDropsOnlyTheBodysAmendmentsItsFilesLack)
{
    db::Database e;
    abrirExecutivo(e, u"executivo-aditivos.fdb"_s);
    ASSERT_EQ(importarCorpo(e, 8).resultado, ResultadoImportacao::Concluida);
    const QString ug = ugCorpo(8);
    const auto aditivos = test::camposArquivoIntercambioTeste(
        QDir(pastaCorpo(8)).filePath(nomeArquivoIntercambio(ug, u"ADITIVOLICITACAO", kCompetenciaConsolidacao)),
        tabelaIntercambio(u"ADITIVOLICITACAO"));
    if (aditivos.empty())
        GTEST_SKIP() << "the generated body has no amendment to import";
    const qint64 doArquivo = static_cast<qint64>(aditivos.size());
    const db::Params unidade = {{u"u"_s, ug}};
    const auto contar = [&e, &unidade](const QString& onde) {
        return e.value(u"select count(*) from TBADITIVOLICI where "_s + onde, unidade).asInteger();
    };
    ASSERT_EQ(contar(u"UND_GESTORA = :u"_s), doArquivo);

    // The contracts a user links to the amendments (the file has no such
    // field), one amendment of the body its files no longer bring, and E's
    // own amendments with their contracts.
    e.execute(u"update TBADITIVOLICI set CONTRATO = 'CT-' || NUMERO where UND_GESTORA = :u"_s, unidade);
    e.execute(u"insert into TBADITIVOLICI (NUMERO, LICITACAO, TIPOLICI, UND_GESTORA, FORNECEDOR, DATA, VALOR, "
              u"DATACAD, OPERADOR, CONTRATO) select first 1 'ZZ000001', LICITACAO, TIPOLICI, UND_GESTORA, "
              u"FORNECEDOR, DATA, VALOR, DATACAD, OPERADOR, 'CT-SOBRA' from TBADITIVOLICI where UND_GESTORA = :u"_s,
              unidade);
    e.execute(u"update TBADITIVOLICI set CONTRATO = 'E-' || NUMERO where UND_GESTORA <> :u"_s, unidade);
    const qint64 doExecutivo = contar(u"UND_GESTORA <> :u"_s);

    const auto r = importarCorpo(e, 8);
    ASSERT_EQ(r.resultado, ResultadoImportacao::Concluida) << r.log.join(u'\n').toStdString();
    EXPECT_EQ(contar(u"UND_GESTORA = :u"_s), doArquivo);
    EXPECT_EQ(contar(u"UND_GESTORA = :u and CONTRATO = 'CT-' || NUMERO"_s), doArquivo);
    EXPECT_EQ(contar(u"NUMERO = 'ZZ000001'"_s), 0);
    EXPECT_EQ(contar(u"UND_GESTORA <> :u and CONTRATO = 'E-' || NUMERO"_s), doExecutivo);
    EXPECT_EQ(contar(u"UND_GESTORA <> :u"_s), doExecutivo);
}

// The contracts the executive keys in for the body's participants (no file
// of the body carries contracts): a reimport deletes the participants and
// gives each one its files bring back its contracts, every column as it was;
// a participant the files no longer bring goes with its contracts, and E's own
// contracts stay as they were. The body's set carries procurements here: those
// its year keyed in for its managing unit (the keyed-in export's), of group 8.
TEST_F(ConsolidacaoIncorporacao, ReimportGivesTheParticipantsBroughtBackTheirContractsWhole)
{
    const QString ug = ugCorpo(8);
    const QString com = pasta_->filePath(u"corpo-8-licitacoes"_s);
    const QString digitadas = pasta_->filePath(u"corpo-8-digitadas"_s);
    QDir().mkpath(com);
    QDir().mkpath(digitadas);
    for (const QString& nome : QDir(pastaCorpo(8)).entryList(QDir::Files))
        QFile::copy(QDir(pastaCorpo(8)).filePath(nome), QDir(com).filePath(nome));
    {
        db::Database b;
        test::abrirAnoGerado(b, pasta_->filePath(u"corpo-8-digitadas.fdb"_s), gerador::ParametrosGeracao::pequeno(2));
        OpcoesExportacao o{digitadas, kCompetenciaConsolidacao, u"201001"_s};
        o.digitadas = true;
        exportarCompetencia(b, o, {[](const QString&) {}, {}, {}});
    }
    for (const char16_t* tabela : {u"LICITACAO", u"FORNECLICITACAO"}) {
        const TabelaIntercambio& t = tabelaIntercambio(tabela);
        auto linhas = test::camposArquivoIntercambioTeste(
            QDir(digitadas).filePath(nomeArquivoIntercambio(u"201001"_s, t.nome, kCompetenciaConsolidacao)), t);
        for (QStringList& campos : linhas) {
            QString& u = campos[test::campoIntercambioTeste(t, "UND_GESTORA")];
            u = u"8"_s + u.mid(1);
        }
        const QString nome = QDir(com).filePath(nomeArquivoIntercambio(ug, t.nome, kCompetenciaConsolidacao));
        QFile::remove(nome);
        test::gravarCamposIntercambioTeste(nome, linhas);
    }

    db::Database e;
    abrirExecutivo(e, u"executivo-contratos.fdb"_s);
    ASSERT_EQ(importarCorpo(e, 8, com).resultado, ResultadoImportacao::Concluida);
    const db::Params unidade = {{u"u"_s, ug}};
    ASSERT_GE(e.value(u"select count(*) from TBLICIFORNEC where UND_GESTORA = :u"_s, unidade).asInteger(), 2)
        << "the body's year keyed in no participants";
    // Two contracts for each of the body's participants, none of whose
    // columns is what a reader would make (contract 1, the participant's
    // value and date, the operator, today).
    e.execute(u"insert into TBCONTRATO (NUMERO, LICITACAO, TIPOLICI, UND_GESTORA, FORNECEDOR, DATA, VALOR, OPERADOR, "
              u"DATACAD) select n.NUMERO, p.NUMERO, p.TIPOLICI, p.UND_GESTORA, p.FORNECEDOR, n.DATA, n.VALOR, "
              u"'12345678909', date '2021-04-02' from TBLICIFORNEC p cross join (select cast('CT-7/2021' as "
              u"varchar(12)) NUMERO, "
              u"date '2021-03-15' DATA, 1234.56 VALOR from RDB$DATABASE union all select '2', date '2021-05-31', "
              u"0.07 from RDB$DATABASE) n where p.UND_GESTORA = :u"_s,
              unidade);

    // One participant without amendments leaves the body's files.
    const TabelaIntercambio& tFor = tabelaIntercambio(u"FORNECLICITACAO");
    const QString arquivo = nomeArquivoIntercambio(ug, u"FORNECLICITACAO", kCompetenciaConsolidacao);
    auto participantes = test::camposArquivoIntercambioTeste(QDir(com).filePath(arquivo), tFor);
    db::Params saiu;
    for (auto it = participantes.begin(); it != participantes.end() && saiu.empty(); ++it) {
        const db::Params chave = {
            {u"l"_s, substituirDigitoGrupo((*it)[test::campoIntercambioTeste(tFor, "NUMERO")], u'8', 8)},
            {u"t"_s, (*it)[test::campoIntercambioTeste(tFor, "TIPOLICI")]},
            {u"u"_s, (*it)[test::campoIntercambioTeste(tFor, "UND_GESTORA")]},
            {u"f"_s, (*it)[test::campoIntercambioTeste(tFor, "FORNECEDOR")]}};
        if (e.value(u"select count(*) from TBADITIVOLICI where LICITACAO = :l and TIPOLICI = :t and UND_GESTORA = :u "
                    u"and FORNECEDOR = :f"_s,
                    chave)
                .asInteger() == 0) {
            saiu = chave;
            participantes.erase(it);
            break;
        }
    }
    ASSERT_FALSE(saiu.empty()) << "every participant of the body has amendments";
    const QString menos = pasta_->filePath(u"corpo-8-menos-participante"_s);
    QDir().mkpath(menos);
    for (const QString& nome : QDir(com).entryList(QDir::Files))
        QFile::copy(QDir(com).filePath(nome), QDir(menos).filePath(nome));
    QFile::remove(QDir(menos).filePath(arquivo));
    test::gravarCamposIntercambioTeste(QDir(menos).filePath(arquivo), participantes);

    const QString contratos = u"select NUMERO, LICITACAO, TIPOLICI, UND_GESTORA, FORNECEDOR, DATA, VALOR, OPERADOR, "
                              u"DATACAD from TBCONTRATO%1 order by LICITACAO, TIPOLICI, UND_GESTORA, FORNECEDOR, "
                              u"NUMERO"_s;
    const auto linhas = [&e](const QString& sql, const db::Params& parametros) {
        QStringList r;
        db::Query q(e);
        q.setSql(sql);
        q.bind(parametros);
        q.open();
        for (const auto& linha : q.rows()) {
            QStringList campos;
            for (const db::Value& v : linha)
                campos << v.asString();
            r << campos.join(u'|');
        }
        return r;
    };
    const QStringList esperado = linhas(
        contratos.arg(u" where not (LICITACAO = :l and TIPOLICI = :t and UND_GESTORA = :u and FORNECEDOR = :f)"_s),
        saiu);
    ASSERT_GE(esperado.filter(u'|' + ug + u'|').size(), 2);

    const auto r = importarCorpo(e, 8, menos);
    ASSERT_EQ(r.resultado, ResultadoImportacao::Concluida) << r.log.join(u'\n').toStdString();
    EXPECT_EQ(linhas(contratos.arg(QString()), {}).join(u'\n').toStdString(), esperado.join(u'\n').toStdString());
    EXPECT_EQ(e.value(u"select count(*) from TBLICIFORNEC where NUMERO = :l and TIPOLICI = :t and UND_GESTORA = :u "
                      u"and FORNECEDOR = :f"_s,
                      saiu)
                  .asInteger(),
              0);
}

// The rows of the tables a body's import replaces: those of the body (its
// work group 3 as the executive keyed it, and the blocks where the import
// places what the body's files bring) or, with `doCorpo` false, all the
// others. Generated keys (ID, ESTORNO_ID) are left out; rows sorted.
QStringList linhasGrupoTres(db::Database& e, bool doCorpo)
{
    const QString orgaos = u"(select CODIGO from TBORGAO where GRUPO_CONT = 3)"_s;
    const QString contas = u"(select CODIGO from TBPCONTAS where GRUPO_CONTA = 3 or CODIGO between 30000 and 39999)"_s;
    const QString restos = u"(select NEMP from TBRESTOSAPG where ORGAO in "_s + orgaos + u")"_s;
    const std::pair<const char16_t*, QString> tabelas[] = {
        {u"TBPCONTAS", u"GRUPO_CONTA = 3 or CODIGO between 30000 and 39999"_s},
        {u"TBTPPAGO", u"PCONTAS in "_s + contas},
        {u"TBRECEITACONTA", u"CONTA in "_s + contas},
        {u"TBCONCILIACAO", u"PCONTAS in "_s + contas},
        {u"TBCAIXA",
         u"CODCONTA in "_s + contas + u" or CHAVE in "_s + contas +
             u" or (RD in (0, 4) and TPLANCAMENTO = 3) or NEMP between 3000000 and 3999999 or NEMP_RP in "_s + restos},
        {u"TBRESTOSAPG", u"ORGAO in "_s + orgaos},
        {u"TBLIQUIDACAO_RP", u"EMPENHO in "_s + restos},
        {u"TBCANCEL_RESTOS", u"ORGAO in "_s + orgaos},
        {u"TBEMPENHO", u"NEMP between 3000000 and 3999999"_s},
        {u"TBLIQUIDACAO", u"EMPENHO between 3000000 and 3999999"_s},
        {u"TBESTORNOLIQ", u"EMPENHO between 3000000 and 3999999"_s},
        {u"TBESTORNOEMP", u"EMPENHO between 3000000 and 3999999"_s},
        {u"TBDECRETO", u"ORGAO in "_s + orgaos},
        {u"TBREMANEJAMENTO", u"ORGAO in "_s + orgaos},
        {u"TBLICITACAO", u"UND_GESTORA = '301001'"_s},
        {u"TBBENS", u"CODIGO between 30000 and 39999"_s},
    };
    QStringList linhas;
    for (const auto& [tabela, corpo] : tabelas) {
        const QString t = QString::fromUtf16(tabela);
        db::Query q(e);
        q.setSql(u"select * from %1 where %2coalesce((%3), false)"_s.arg(t, doCorpo ? QString() : u"not "_s, corpo));
        q.open();
        for (const auto& linha : q.rows()) {
            QStringList partes{t};
            for (std::size_t i = 0; i < linha.size(); ++i) {
                const QString coluna = q.columns()[i].name;
                if (coluna != u"ID" && coluna != u"ESTORNO_ID")
                    partes << coluna + u'=' + linha[i].asString();
            }
            linhas << partes.join(u'|');
        }
    }
    linhas.sort();
    return linhas;
}

// E, logged in to the fund's work group, keys in work group 3 (the health
// fund, organ 03001) with a chart the chart window numbered from 1: its bank
// accounts, one per fonte, and a new one saved through the chart's own save,
// numbered among the other groups' accounts and those of no group, and a
// restos a pagar of 2020 paid from one of them. The fund becomes an
// incorporated body ("Órgão de Incorporação?" Sim) and its own
// installation's December comes in: the first import takes what E keyed for
// the group (the payment before its restos) and nothing of the other
// groups, a second import leaves the body's rows as the first left them,
// row for row.
TEST_F(ConsolidacaoIncorporacao, BodyKeptHereUnderItsWorkGroupGoesWholeAndAReimportChangesNothing)
{
    // The program's year database: the registries work on it.
    db::Database& e = BancoAno();
    if (e.connected())
        e.disconnect();
    test::abrirAnoGerado(e, pasta_->filePath(u"executivo-grupo3.fdb"_s), gerador::ParametrosGeracao::pequeno(1));
    struct Desligar {
        db::Database& e;
        ~Desligar() { e.disconnect(); }
    } desligar{e};
    const qint64 pagos = e.value(u"select count(*) from TBCAIXA c join TBRESTOSAPG r on r.NEMP = c.NEMP_RP and r.ANO = "
                                 u"c.ANO_RP where r.ORGAO = '03001'"_s)
                             .asInteger();
    ASSERT_GT(pagos, 0) << "the generated year pays no restos a pagar of the fund";
    ASSERT_EQ(e.value(u"select count(*) from TBPCONTAS where GRUPO_CONTA = 3 and CODIGO between 30000 and 39999"_s)
                  .asInteger(),
              0);

    // E logs in to December and picks the fund's group among those of the
    // organs of "Grupo Distinto" = Sim (one line per group, by number).
    ctx().CompetenciaAtual = kCompetenciaConsolidacao;
    test::ScriptedInteraction ui;
    {
        const qint64 linhaDoFundo =
            e.value(u"select count(distinct GRUPO_CONT) from TBORGAO where AUTARQUIA = 'S' and GRUPO_CONT < 3"_s)
                .asInteger();
        ASSERT_EQ(e.value(u"select count(*) from TBORGAO where AUTARQUIA = 'S' and GRUPO_CONT = 3"_s).asInteger(), 1)
            << "the generated year gives the fund's group no organ of its own";
        ui.choose(int(linhaDoFundo));
        ASSERT_TRUE(CarregarGrupoTrabalho(e));
        ASSERT_EQ(ui.pending(), 0u);
        ASSERT_EQ(ui.shown().size(), 1u);
        EXPECT_EQ(ui.shown().front().text, kRotuloGruposTrabalho);
        ASSERT_EQ(ctx().GrupoTrabalho, 3);
        ui.clear();
    }
    // A bank account of the fund through the chart window's save: the first
    // free code, far from the block 30000-39999.
    int contaNova = 0;
    {
        GravacaoConta g;
        g.conta = novaConta(e);
        g.conta.DESCRICAO = u"BANCO DO FUNDO - CHART"_s;
        g.conta.CONTABIL_PCASP = u"111111900"_s;
        g.conta.GRUPO_CONTA = 3;
        g.conta.TIPO_CC = 1;
        g.conta.BANCO = u"001"_s;
        g.conta.AGENCIA = u"001234"_s;
        g.conta.CONTA = u"000000098765"_s;
        g.fontesUsadas = {u"001"_s};
        aplicarTipoConta(g.conta, true, g.fontesUsadas);
        QString proposto;
        proporGrupoPcasp(e, g.conta, proposto, 3);
        ui.yes();
        ASSERT_TRUE(gravarConta(e, g)) << ui.messages().join(u'\n').toStdString();
        ASSERT_LT(g.conta.CODIGO, 30000);
        contaNova = g.conta.CODIGO;
    }
    // The fund's accounts as E keyed them, and the cash that names them.
    QStringList contasFundo;
    {
        db::Query q(e);
        q.setSql(u"select CODIGO from TBPCONTAS where GRUPO_CONTA = 3 and CODIGO < 30000 order by CODIGO"_s);
        q.open();
        for (const auto& linha : q.rows())
            contasFundo << linha[0].asString();
    }
    ASSERT_TRUE(contasFundo.contains(QString::number(contaNova))) << contasFundo.join(u' ').toStdString();
    ASSERT_GT(contasFundo.size(), 1) << "the generated year gives the fund no bank account";
    const QString caixaDoFundo =
        u"select count(*) from TBCAIXA where CODCONTA in (%1) or CHAVE in (%1)"_s.arg(contasFundo.join(u", "_s));
    ASSERT_GT(e.value(caixaDoFundo).asInteger(), 0);
    // The fund made an incorporated body in its organ's registry.
    {
        Registry r(registroOrgao());
        r.abrir();
        ASSERT_TRUE(r.localizar(u"03001"_s));
        ASSERT_TRUE(r.alterar());
        r.definir(u"INCORPORADO"_s, u"S"_s);
        ui.yes();
        ASSERT_TRUE(r.gravar()) << ui.messages().join(u'\n').toStdString();
    }
    // The body's files: another installation's year whose work group is 3.
    const QString pastaFundo = pasta_->filePath(u"corpo-3"_s);
    const QSet<QString> orgaosFundo =
        escreverCorpoConsolidacao(pasta_->filePath(u"exportado-8"_s), pastaFundo, 3, ugCorpo(3));
    for (const QString& codigo : orgaosFundo)
        if (codigo != u"03001")
            e.execute(u"insert into TBORGAO (CODIGO, DESCR, PODER, GRUPO_CONT, AUTARQUIA, INCORPORADO, UND_GESTORA) "
                      u"values (:codigo, :descr, '2', 3, 'N', 'S', :ug)"_s,
                      {{u"codigo"_s, codigo}, {u"descr"_s, u"FUNDO ÓRGÃO %1"_s.arg(codigo)}, {u"ug"_s, ugCorpo(3)}});
    const QStringList outrosAntes = linhasGrupoTres(e, false);
    ASSERT_GT(linhasGrupoTres(e, true).filter(u"TBCAIXA|"_s).size(), 0);

    const auto r1 = importarCorpo(e, 3, pastaFundo);
    ASSERT_EQ(r1.resultado, ResultadoImportacao::Concluida) << r1.log.join(u'\n').toStdString();
    // What E keyed for the fund is gone (its accounts, their cash, its
    // restos with their payments); what the fund's files bring is there.
    // (An account the previous year's movements name stays with them: no
    // file brings those back.)
    EXPECT_EQ(e.value(u"select count(*) from TBPCONTAS p where GRUPO_CONTA = 3 and CODIGO < 30000 and not exists "
                      u"(select 1 from TBMOVEXERCANT m where m.PCONTAS = p.CODIGO)"_s)
                  .asInteger(),
              0);
    EXPECT_EQ(e.value(u"select count(*) from TBRESTOSAPG where ORGAO = '03001'"_s).asInteger(), 0);
    EXPECT_EQ(e.value(caixaDoFundo).asInteger(), 0);
    EXPECT_EQ(somasConsolidacao(e, 3, true), somasArquivosConsolidacao(pastaFundo, ugCorpo(3)));
    EXPECT_EQ(linhasGrupoTres(e, false), outrosAntes);
    const QStringList corpo = linhasGrupoTres(e, true);

    const auto r2 = importarCorpo(e, 3, pastaFundo);
    ASSERT_EQ(r2.resultado, ResultadoImportacao::Concluida) << r2.log.join(u'\n').toStdString();
    const QStringList corpoDeNovo = linhasGrupoTres(e, true);
    EXPECT_EQ(corpoDeNovo.size(), corpo.size());
    EXPECT_EQ(corpoDeNovo.join(u'\n').toStdString(), corpo.join(u'\n').toStdString());
    EXPECT_EQ(linhasGrupoTres(e, false), outrosAntes);
}

} // namespace
