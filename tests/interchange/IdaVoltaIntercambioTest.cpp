// The import over real files: the small generated year A exported month by
// month and imported, in the order a user does it, into B, a copy of A whose
// months were deleted as the import deletes them. Every table of the
// interchange must come back with A's row count and A's sums.
#include "interchange/ImportacaoIntercambio.h"

#include "AnosGeradosTeste.h"
#include "ArquivosIntercambioTeste.h"
#include "EsperaOutraConexao.h"
#include "GeradorAno.h"
#include "ScriptedInteraction.h"
#include "core/Contexto.h"
#include "core/Currency.h"
#include "core/Windows1252.h"
#include "db/Database.h"
#include "db/Query.h"
#include "interchange/ArquivosIntercambio.h"
#include "interchange/ExportacaoIntercambio.h"
#include "interchange/LeitoresImportacao.h"
#include "treasury/LancamentoCaixa.h"

#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <QProcess>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <optional>
#include <memory>
#include <chrono>
#include <thread>

#include <sys/stat.h>

using namespace Qt::StringLiterals;
using namespace tavrin;
using namespace tavrin::intercambio;

namespace {

// The year database table each interchange file fills.
const std::map<QString, QString>& tabelasBancoIdaVolta()
{
    static const std::map<QString, QString> t = {
        {u"DECRETO"_s, u"TBDECRETO"_s},
        {u"ORGAO"_s, u"TBORGAO"_s},
        {u"PROGRAMA"_s, u"TBPROGRAMA"_s},
        {u"ACAO"_s, u"TBACAO"_s},
        {u"LEI"_s, u"TBLEIS"_s},
        {u"LOADESPESA"_s, u"TBLOADESPESAS"_s},
        {u"REMANEJAMENTO"_s, u"TBREMANEJAMENTO"_s},
        {u"LICITACAO"_s, u"TBLICITACAO"_s},
        {u"FORNECLICITACAO"_s, u"TBLICIFORNEC"_s},
        {u"ADITIVOLICITACAO"_s, u"TBADITIVOLICI"_s},
        {u"DIVIDACONSOLIDADA"_s, u"TBDIVIDACONSOLIDADA"_s},
        {u"OBRAS"_s, u"TBOBRA"_s},
        {u"BENS"_s, u"TBBENS"_s},
        {u"FORNECEDOR"_s, u"TBFORNEC"_s},
        {u"RECIBO"_s, u"TBRECIBO"_s},
        {u"TIPO_SERVICO"_s, u"TBTPSERVICODESP"_s},
        {u"EMPENHO"_s, u"TBEMPENHO"_s},
        {u"ESTORNOEMP"_s, u"TBESTORNOEMP"_s},
        {u"GRUPOFOLHA"_s, u"TBGRUPOFOLHA"_s},
        {u"LIQUIDACAO"_s, u"TBLIQUIDACAO"_s},
        {u"ESTORNOLIQUIDACAO"_s, u"TBESTORNOLIQ"_s},
        {u"RESTOSAPG"_s, u"TBRESTOSAPG"_s},
        {u"LIQUIDACAORP"_s, u"TBLIQUIDACAO_RP"_s},
        {u"CANCELRESTOS"_s, u"TBCANCEL_RESTOS"_s},
        {u"CONTABIL"_s, u"TBCONTABIL"_s},
        {u"CONTABILRPPS"_s, u"TBCONTABILRPPS"_s},
        {u"PCONTAS"_s, u"TBPCONTAS"_s},
        {u"FONTE_CONTA"_s, u"TBTPPAGO"_s},
        {u"RECEITA_CONTA"_s, u"TBRECEITACONTA"_s},
        {u"CAIXA"_s, u"TBCAIXA"_s},
        {u"CONCILIACAO"_s, u"TBCONCILIACAO"_s},
    };
    return t;
}

// Per table: the row count and the exact sum of every amount column.
std::map<QString, QString> somasIdaVolta(db::Database& banco)
{
    std::map<QString, QString> r;
    for (const TabelaIntercambio& t : tabelasIntercambio()) {
        const QString tabela = tabelasBancoIdaVolta().at(t.nome);
        r[tabela + u" linhas"_s] = banco.value(u"select count(*) from %1"_s.arg(tabela)).asString();
        for (const CampoIntercambio& c : t.campos)
            if (c.tipo == TipoCampoIntercambio::Valor) {
                const QString coluna = QString::fromLatin1(c.nome);
                r[tabela + u'.' + coluna] =
                    banco.value(u"select coalesce(sum(%2), 0) from %1"_s.arg(tabela, coluna)).asCurrency().format();
            }
    }
    // Cash rows that shared a code (an entry and its retentions) still do.
    r[u"TBCAIXA códigos"_s] = banco.value(u"select count(distinct CODIGO) from TBCAIXA"_s).asString();
    // The daily cash sums the bank balances read, kept beside the rows.
    QStringList diarias;
    db::Query q(banco);
    q.setSql(u"select CONTA, DATAMOV, LADO, OUTRA, GRUPO, ABERTURA, BANCO, EXTRA from TBCAIXA_SALDODIA "
             u"where ABERTURA <> 0 or BANCO <> 0 or EXTRA <> 0 order by CONTA, DATAMOV, LADO, OUTRA, GRUPO"_s);
    q.forEachRow([&diarias](std::vector<db::Value>& v) {
        QStringList campos;
        for (const db::Value& c : v)
            campos << c.asString();
        diarias << campos.join(u' ');
    });
    r[u"TBCAIXA_SALDODIA"_s] = diarias.join(u'\n');
    return r;
}

QString competenciaIdaVolta(int mes)
{
    return u"%1"_s.arg(mes, 2, 10, QChar(u'0')) + u"2021"_s;
}

class IdaVoltaIntercambio : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        pasta_ = std::make_unique<QTemporaryDir>();
        ctx().UnidadeGestora = u"201001"_s;
        ctx().CpfOperador = u"00000000191"_s;
        ctx().VersaoReceita = u"2"_s;
        db::Database a;
        test::abrirAnoGerado(a, pasta_->filePath(u"ano-a.fdb"_s), gerador::ParametrosGeracao::pequeno(1));
        for (int mes = 1; mes <= 12; ++mes) {
            const QString pasta = pasta_->filePath(competenciaIdaVolta(mes));
            QDir().mkpath(pasta);
            SaidaExportacao saida;
            saida.linha = [](const QString&) {};
            exportarCompetencia(a, {pasta, competenciaIdaVolta(mes), u"201001"_s, false}, saida);
        }
        somasA_ = somasIdaVolta(a);
    }
    static void TearDownTestSuite() { pasta_.reset(); }

    // B: a copy of A whose twelve months were deleted, the latest first (a
    // later month's reversal points at an earlier commitment).
    static void abrirAnoSemMovimentos(db::Database& b, const QString& nome)
    {
        test::abrirAnoGerado(b, pasta_->filePath(nome), gerador::ParametrosGeracao::pequeno(1));
        b.atomically([&](db::Transaction& t) {
            for (int mes = 12; mes >= 1; --mes)
                excluirDadosCompetencia(b, t, competenciaIdaVolta(mes));
        });
    }

    struct ResultadoMes {
        ResultadoImportacao resultado;
        QStringList log;
        QStringList mensagens;
    };
    static ResultadoMes importarMesIdaVolta(db::Database& b, const QString& comp, const QString& pasta = {},
                                            const std::function<void(std::vector<LeitorArquivos>&)>& envolver = {})
    {
        ctx().CompetenciaAtual = comp;
        ContextoRotinas contexto;
        contexto.competencia = comp;
        contexto.idUnidade = u"01"_s;
        contexto.pastaPrograma = pasta_->path() + u"/"_s;
        const OpcoesImportacao opcoes{pasta.isEmpty() ? pasta_->filePath(comp) : pasta, comp, u"201001"_s};
        test::ScriptedInteraction interacao;
        interacao.yes();
        ResultadoMes r;
        const auto linha = [&r](const QString& l) { r.log << l; };
        auto leitores = leitoresArquivosImportacao(b, {opcoes, ModoImportacao::Competencia, u"00000000191"_s}, linha);
        if (envolver)
            envolver(leitores);
        r.resultado = importarCompetencia(b, contexto, opcoes, {[&r] { r.log.clear(); }, linha}, leitores,
                                          [](const QString&) { return ResultadoBackup::Realizado; });
        r.mensagens = interacao.messages();
        return r;
    }

    // `pasta` made anew with December's files as exported, for a case to spoil one.
    static void copiarDezembroIdaVolta(const QString& pasta)
    {
        QDir(pasta).removeRecursively();
        QDir().mkpath(pasta);
        const QDir origem(pasta_->filePath(u"122021"_s));
        for (const QString& nome : origem.entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(origem.filePath(nome), QDir(pasta).filePath(nome)));
    }

    static inline std::unique_ptr<QTemporaryDir> pasta_;
    static inline std::map<QString, QString> somasA_;
};

TEST_F(IdaVoltaIntercambio, TwelveMonthsImportedInOrderGiveBackEveryTableAndSum)
{
    db::Database b;
    abrirAnoSemMovimentos(b, u"ano-b.fdb"_s);
    ASSERT_NE(somasIdaVolta(b), somasA_);
    for (int mes = 1; mes <= 12; ++mes) {
        const auto r = importarMesIdaVolta(b, competenciaIdaVolta(mes));
        ASSERT_EQ(r.resultado, ResultadoImportacao::Concluida) << mes << "\n" << r.log.join(u'\n').toStdString();
    }
    const auto somasB = somasIdaVolta(b);
    for (const auto& [chave, valor] : somasA_)
        EXPECT_EQ(somasB.at(chave), valor) << chave.toStdString();

    // Imported cash rows know no reversed row; their IDs come from the database.
    EXPECT_EQ(b.value(u"select count(*) from TBCAIXA where ESTORNO_ID is not null"_s).asInteger(), 0);

    // The reversals point at the new codes of their liquidations.
    ASSERT_GT(b.value(u"select count(*) from TBESTORNOLIQ"_s).asInteger(), 0);
    EXPECT_EQ(b.value(u"select count(*) from TBESTORNOLIQ e where e.LIQUIDACAO is distinct from (select q.CODIGO "
                      u"from TBLIQUIDACAO q where q.EMPENHO = e.EMPENHO and q.PARCELA = e.PARCELA)"_s)
                  .asInteger(),
              0);

    // The last month imported again changes nothing.
    const auto denovo = importarMesIdaVolta(b, u"122021"_s);
    ASSERT_EQ(denovo.resultado, ResultadoImportacao::Concluida) << denovo.log.join(u'\n').toStdString();
    EXPECT_EQ(somasIdaVolta(b), somasB);

    // March cannot go while later months point at its commitments: the
    // deletion is refused and nothing is lost.
    const auto marco = importarMesIdaVolta(b, u"032021"_s);
    EXPECT_EQ(marco.resultado, ResultadoImportacao::ErroExclusao);
    ASSERT_FALSE(marco.mensagens.isEmpty());
    EXPECT_TRUE(marco.mensagens.last().startsWith(
        u"Erro na exclusão dos dados. Informe o seguinte erro a QUINTALEVA INFORMÁTICA: "_s));
    EXPECT_EQ(somasIdaVolta(b), somasB);
}

} // namespace

namespace {

// A cash row another workstation saves while December is imported:
// whichever holds the cash numbering lock first, the other waits and numbers
// after it, and no code is shared between them.
TEST_F(IdaVoltaIntercambio, CashRowSavedMeanwhileByAnotherWorkstationNeverSharesACode)
{
    const QString caminho = pasta_->filePath(u"ano-caixa-concorrente.fdb"_s);
    db::Database importacao;
    test::abrirAnoGerado(importacao, caminho, gerador::ParametrosGeracao::pequeno(1));
    db::Database estacao;
    estacao.connect(caminho);
    db::Database observador;
    observador.connect(caminho);
    const auto linhaEstacao = [](int id) {
        return LinhaCaixa{{u"CHAVE"_s, 1},
                          {u"CODCONTA"_s, 1},
                          {u"TPLANCAMENTO"_s, 1},
                          {u"DATAMOV"_s, QDate(2021, 11, 30)},
                          {u"VALOR"_s, Currency::fromCents(100)},
                          {u"RD"_s, 1},
                          {u"OE"_s, 2},
                          {u"HISTORICO"_s, u"estação"_s},
                          {u"RETENCAO"_s, u"N"_s},
                          {u"MMAA"_s, u"112021"_s}, // a month the import leaves alone
                          {u"DATACAD"_s, QDate(2021, 11, 30)},
                          {u"OPERADOR"_s, u"00000000191"_s},
                          {u"ID"_s, id}};
    };
    const auto codigosImportados = [&] {
        std::vector<qint64> c;
        db::Query q(importacao);
        q.setSql(u"select distinct CODIGO from TBCAIXA where MMAA = '122021' and HISTORICO <> 'estação'"_s);
        q.open();
        for (; !q.eof(); q.next())
            c.push_back(q.field(0).asInteger());
        return c;
    };

    // The workstation first: the import waits for its commit.
    int primeiro = 0;
    {
        db::Transaction t(estacao);
        primeiro = gravarLinhaCaixaComoEsta(estacao, t, linhaEstacao(999999999));
        ResultadoMes r{};
        std::thread importar([&] { r = importarMesIdaVolta(importacao, u"122021"_s); });
        const bool esperou = test::esperarOutraConexao(observador, test::kTravaLinhaControle);
        t.commit();
        importar.join();
        EXPECT_TRUE(esperou) << "a importação não chegou à trava da numeração do caixa";
        ASSERT_EQ(r.resultado, ResultadoImportacao::Concluida) << r.log.join(u'\n').toStdString();
    }
    ASSERT_FALSE(codigosImportados().empty());
    for (const qint64 c : codigosImportados())
        EXPECT_GT(c, primeiro);

    // The import first: the workstation saves while the run, its cash rows
    // stored, has not committed yet; the save waits and numbers after them.
    int depois = 0;
    QString falha;
    std::thread salvar;
    bool salvarEsperou = false;
    const auto r = importarMesIdaVolta(importacao, u"122021"_s, {}, [&](std::vector<LeitorArquivos>& leitores) {
        leitores.back() = [&, caixa = leitores.back()](db::Transaction& t) {
            const bool lido = caixa(t);
            salvar = std::thread([&] {
                try {
                    executarSerializadoCaixa(estacao, [&](db::Transaction& te) {
                        depois = gravarLinhaCaixaComoEsta(estacao, te, linhaEstacao(999999998));
                    });
                } catch (const std::exception& e) {
                    falha = QString::fromUtf8(e.what());
                }
            });
            salvarEsperou = test::esperarOutraConexao(observador, test::kTravaLinhaControle);
            return lido;
        };
    });
    salvar.join();
    EXPECT_TRUE(salvarEsperou) << "a estação não chegou à trava da numeração do caixa";
    ASSERT_EQ(r.resultado, ResultadoImportacao::Concluida) << r.log.join(u'\n').toStdString();
    EXPECT_TRUE(falha.isEmpty()) << falha.toStdString();
    for (const qint64 c : codigosImportados())
        EXPECT_LT(c, depois);
    EXPECT_EQ(importacao.value(u"select count(*) from TBCAIXA where CODIGO = :c"_s, {{u"c"_s, depois}}).asInteger(), 1);
    estacao.disconnect();
    observador.disconnect();
}

} // namespace

namespace {

// The first line of a file with one field changed.
QByteArray alterarCampoIdaVolta(const QByteArray& bytes, const QString& tabela, const char* campo, const QString& novo)
{
    const TabelaIntercambio& t = tabelaIntercambio(tabela);
    const qsizetype fim = bytes.indexOf("\r\n");
    QStringList campos = lerLinhaIntercambio(t, textoWindows1252(bytes.left(fim)));
    for (std::size_t i = 0; i < t.campos.size(); ++i)
        if (qstrcmp(t.campos[i].nome, campo) == 0)
            campos[static_cast<qsizetype>(i)] = novo;
    return bytesWindows1252(campos.join(u'|') + u'|') + bytes.mid(fim);
}

// December of the small year imported into A without its December, with one
// file spoiled per case: a reader's fault takes the whole run back, a
// refused row of an immediate file is logged and the run completes.
TEST_F(IdaVoltaIntercambio, ReaderFaultsTakeTheRunBackAndImmediateRefusalsAreLogged)
{
    db::Database b;
    test::abrirAnoGerado(b, pasta_->filePath(u"ano-sem-dezembro.fdb"_s), gerador::ParametrosGeracao::pequeno(1));
    b.atomically([&](db::Transaction& t) { excluirDadosCompetencia(b, t, u"122021"_s); });
    const auto antes = somasIdaVolta(b);
    const QString novembro = b.value(u"select first 1 NEMP from TBEMPENHO where MMAA = '112021'"_s).asString();
    const QString pasta = pasta_->filePath(u"dezembro-estragado"_s);
    const auto arquivo = [&](const QString& tabela) {
        return QDir(pasta).filePath(nomeArquivoIntercambio(u"201001"_s, tabela, u"122021"_s));
    };
    const QString obra =
        u"OB-IDA|Obra|Centro|1|1|1|1|12|%1||||0,00|0,00|N|S|122021|00000000191|01/12/2021|10,00|201001|"_s;
    const auto& leitores = leitoresImportacao();

    struct Caso {
        const char* nome;
        QString tabela;
        std::function<QByteArray(const QByteArray&)> estragar; // null removes the file
        int leitor;                                            // -1: the run completes
        QString linhaLog;
        std::function<void()> conferir = {}; // after a completed run
    };
    // A reversal of December's first liquidation as the sending database
    // numbered it (liquidation 57): it must end linked to the code that
    // liquidation takes here, after the highest code of the year.
    const QStringList liquidacao = lerLinhaIntercambio(
        tabelaIntercambio(u"LIQUIDACAO"),
        textoWindows1252(test::bytesArquivoIntercambioTeste(
                             QDir(pasta_->filePath(u"122021"_s))
                                 .filePath(nomeArquivoIntercambio(u"201001"_s, u"LIQUIDACAO", u"122021"_s)))
                             .split('\r')
                             .front()));
    const QString estorno = u"0000001|%1|%2|0000057|%3|31/12/2021|1,00|122021|estorno|00000000191|31/12/2021|"_s.arg(
        liquidacao[1], liquidacao[9], liquidacao[2]);
    const qint64 maiorLiquidacao = b.value(u"select max(CODIGO) from TBLIQUIDACAO"_s).asInteger();
    const auto religado = [&] {
        const db::Params chave = {{u"e"_s, liquidacao[1].toLongLong()}, {u"p"_s, liquidacao[2].toInt()}};
        const qint64 codigo =
            b.value(u"select CODIGO from TBLIQUIDACAO where EMPENHO = :e and PARCELA = :p"_s, chave).asInteger();
        EXPECT_GT(codigo, maiorLiquidacao);
        EXPECT_EQ(b.value(u"select min(CODIGO) from TBLIQUIDACAO where MMAA = '122021'"_s).asInteger(),
                  maiorLiquidacao + 1);
        EXPECT_EQ(
            b.value(u"select LIQUIDACAO from TBESTORNOLIQ where EMPENHO = :e and PARCELA = :p"_s, chave).asInteger(),
            codigo);
    };
    const std::vector<Caso> casos = {
        {"amount with a point", u"EMPENHO"_s,
         [](const QByteArray& x) { return alterarCampoIdaVolta(x, u"EMPENHO"_s, "VALOR", u"1234.50"_s); }, 6,
         kArquivoImportacaoNaoEncontrado},
        {"commitment number of November",
         u"EMPENHO"_s,
         [&](const QByteArray& x) { return alterarCampoIdaVolta(x, u"EMPENHO"_s, "NEMP", novembro); },
         0,
         {}},
        {"cash code not a number", u"CAIXA"_s,
         [](const QByteArray& x) { return alterarCampoIdaVolta(x, u"CAIXA"_s, "CODIGO", u"ABC"_s); }, 11,
         kArquivoImportacaoNaoEncontrado},
        {"work dated 31/02", u"OBRAS"_s,
         [&](const QByteArray&) { return bytesWindows1252(obra.arg(u"31/02/2021"_s) + u"\r\n"_s); }, 4,
         kArquivoImportacaoNaoEncontrado},
        {"no payroll groups", u"GRUPOFOLHA"_s, nullptr, -1, kGrupoFolhaNaoEncontrado},
        {"a supplier without its CPF or CNPJ", u"FORNECEDOR"_s,
         [](const QByteArray& x) { return alterarCampoIdaVolta(x, u"FORNECEDOR"_s, "CPFCNPJ", {}); }, -1,
         u"Arquivo 201001FORNECEDOR122021.txt, linha 1: campo CPFCNPJ vazio; ele é chave do registro"_s},
        {"the same work twice", u"OBRAS"_s,
         [&](const QByteArray&) {
             return bytesWindows1252(obra.arg(u"01/12/2021"_s) + u"\r\n"_s + obra.arg(u"01/12/2021"_s) + u"\r\n"_s);
         },
         -1, u"OBRA Nº OB-IDA já cadastrada no sistema."_s},
        {"reversal with the sender's liquidation code",
         u"ESTORNOLIQUIDACAO"_s,
         [&](const QByteArray&) { return bytesWindows1252(estorno + u"\r\n"_s); },
         -1,
         {},
         religado},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        copiarDezembroIdaVolta(pasta);
        if (c.estragar)
            test::gravarArquivoIntercambioTeste(arquivo(c.tabela),
                                                c.estragar(test::bytesArquivoIntercambioTeste(arquivo(c.tabela))));
        else
            ASSERT_TRUE(QFile::remove(arquivo(c.tabela)));
        const auto r = importarMesIdaVolta(b, u"122021"_s, pasta);
        if (!c.linhaLog.isEmpty())
            EXPECT_TRUE(r.log.contains(c.linhaLog)) << r.log.join(u'\n').toStdString();
        if (c.leitor >= 0) {
            EXPECT_EQ(r.resultado, ResultadoImportacao::LeitorFalhou);
            EXPECT_EQ(r.log.mid(r.log.size() - 2), (QStringList{leitores[c.leitor].erro, QString()}));
            EXPECT_EQ(somasIdaVolta(b), antes);
        } else {
            EXPECT_EQ(r.resultado, ResultadoImportacao::Concluida) << r.log.join(u'\n').toStdString();
            if (c.conferir)
                c.conferir();
        }
        if (c.leitor == 0)
            EXPECT_TRUE(r.mensagens.contains(kEmpenhosComMesmaNumeracao));
    }
}

} // namespace

namespace {

// Every row of every interchange table, each column as "NAME=value" (a
// null apart from an empty text), the columns in `fora` left out; the rows
// sorted, so that two states compare row for row whatever their order.
std::map<QString, QStringList> linhasCompletasIdaVolta(db::Database& banco, const std::map<QString, QStringList>& fora)
{
    std::map<QString, QStringList> r;
    for (const auto& [arquivo, tabela] : tabelasBancoIdaVolta()) {
        const QStringList semColunas = fora.count(tabela) ? fora.at(tabela) : QStringList();
        db::Query q(banco);
        q.setSql(u"select * from %1"_s.arg(tabela));
        q.open();
        const auto colunas = q.columns();
        QStringList linhas;
        for (const auto& linha : q.rows()) {
            QStringList campos;
            for (std::size_t i = 0; i < colunas.size(); ++i) {
                const QString nome = colunas[i].name.toUpper();
                if (semColunas.contains(nome))
                    continue;
                const db::Value& v = linha[i];
                // A null amount goes into the file as 0,00 and comes back as zero.
                const bool valor = colunas[i].type == db::FieldType::Currency;
                campos << nome + u'=' +
                              (v.isNull()
                                   ? (valor ? u"0"_s : u"<nulo>"_s)
                                   : (valor ? QString::number(v.asCurrency().raw()) : u'"' + v.asString() + u'"'));
            }
            linhas << campos.join(u' ');
        }
        linhas.sort();
        r[tabela] = linhas;
    }
    return r;
}

// The columns the exchange changes on purpose, left out of a comparison.
const std::map<QString, QStringList>& foraIdaVolta()
{
    static const std::map<QString, QStringList> fora = {
        // Codes the receiving database gives (the highest plus 1), and the
        // reversals linked again to their liquidations' new codes.
        {u"TBLIQUIDACAO"_s, {u"CODIGO"_s}},
        {u"TBESTORNOLIQ"_s, {u"CODIGO"_s, u"LIQUIDACAO"_s}},
        {u"TBLIQUIDACAO_RP"_s, {u"CODIGO"_s}},
        {u"TBCONCILIACAO"_s, {u"CODIGO"_s}},
        {u"TBREMANEJAMENTO"_s, {u"CODIGO"_s}},
        // The cash rows keep the file's grouping under new codes; the ID is
        // the database's and the reversed row is not carried.
        {u"TBCAIXA"_s, {u"CODIGO"_s, u"ID"_s, u"ESTORNO_ID"_s}},
        // The deletion moves the suppliers of the month and later to January.
        {u"TBFORNEC"_s, {u"MMAA"_s}},
        // The commitment's democratic-budget mark is not written.
        {u"TBEMPENHO"_s, {u"ORC_DEMOC"_s}},
    };
    return fora;
}

// The generated year's December exported, then imported over the same year
// (the import deletes the month first): every column of every row comes
// back as it was, a null apart from an empty text, but for what the
// exchange changes on purpose.
TEST_F(IdaVoltaIntercambio, DecemberExportedAndImportedBackKeepsEveryColumnOfEveryRow)
{
    db::Database b;
    test::abrirAnoGerado(b, pasta_->filePath(u"ano-dezembro-ida-volta.fdb"_s), gerador::ParametrosGeracao::pequeno(1));
    // The amendments name their contract, which their file does not carry.
    ASSERT_GT(b.value(u"select count(*) from TBADITIVOLICI"_s).asInteger(), 0);
    b.execute(u"update TBADITIVOLICI set CONTRATO = 'CT-' || NUMERO"_s);
    const std::map<QString, QStringList>& fora = foraIdaVolta();
    const auto antes = linhasCompletasIdaVolta(b, fora);
    std::size_t comLinhas = 0;
    for (const auto& [tabela, linhas] : antes)
        comLinhas += linhas.isEmpty() ? 0 : 1;
    ASSERT_GE(comLinhas, 20u);
    const auto r = importarMesIdaVolta(b, u"122021"_s);
    ASSERT_EQ(r.resultado, ResultadoImportacao::Concluida) << r.log.join(u'\n').toStdString();
    const auto depois = linhasCompletasIdaVolta(b, fora);
    for (const auto& [tabela, linhas] : antes) {
        const QStringList& voltaram = depois.at(tabela);
        QStringList perdidas, novas;
        std::set_difference(linhas.begin(), linhas.end(), voltaram.begin(), voltaram.end(),
                            std::back_inserter(perdidas));
        std::set_difference(voltaram.begin(), voltaram.end(), linhas.begin(), linhas.end(), std::back_inserter(novas));
        EXPECT_EQ(voltaram.size(), linhas.size()) << tabela.toStdString();
        EXPECT_TRUE(perdidas.isEmpty() && novas.isEmpty())
            << tabela.toStdString() << "\nantes:  " << perdidas.mid(0, 3).join(u"\n        ").toStdString()
            << "\ndepois: " << novas.mid(0, 3).join(u"\n        ").toStdString();
    }
}

} // namespace

namespace {

// A digest of every table of the year database, so that a refused import
// shows it left nothing behind, in any table.
std::map<QString, QByteArray> resumoTabelasIdaVolta(db::Database& banco)
{
    std::map<QString, QByteArray> r;
    db::Query tabelas(banco);
    tabelas.setSql(u"select trim(RDB$RELATION_NAME) from RDB$RELATIONS "
                   u"where coalesce(RDB$SYSTEM_FLAG, 0) = 0 and RDB$VIEW_BLR is null order by 1"_s);
    tabelas.open();
    for (const auto& t : tabelas.rows()) {
        const QString tabela = t.front().asString();
        db::Query q(banco);
        q.setSql(u"select * from \"%1\""_s.arg(tabela));
        q.open();
        QStringList linhas;
        for (const auto& linha : q.rows()) {
            QStringList campos;
            for (const db::Value& v : linha)
                campos << (v.isNull() ? u"<nulo>"_s : u'"' + v.asString() + u'"');
            linhas << campos.join(u'|');
        }
        linhas.sort();
        r[tabela] = QCryptographicHash::hash(linhas.join(u'\n').toUtf8(), QCryptographicHash::Sha256);
    }
    return r;
}

// Line `n` (1 for the first) of a file's bytes changed by `mudar`.
QByteArray alterarLinhaIdaVolta(const QByteArray& bytes, int n, const std::function<void(QByteArray&)>& mudar)
{
    QList<QByteArray> linhas = bytes.split('\n');
    EXPECT_GT(linhas.size(), n) << "o arquivo tem menos linhas";
    QByteArray& linha = linhas[n - 1];
    linha.chop(1); // its CR
    mudar(linha);
    linha += '\r';
    return linhas.join('\n');
}

// Field `campo` of line `n` set to `novo`, as raw bytes.
QByteArray campoLinhaIdaVolta(const QByteArray& bytes, const QString& tabela, int n, const char* campo,
                              const QByteArray& novo)
{
    const qsizetype i = test::campoIntercambioTeste(tabelaIntercambio(tabela), campo);
    return alterarLinhaIdaVolta(bytes, n, [&](QByteArray& linha) {
        QList<QByteArray> campos = linha.split('|');
        campos[i] = novo;
        linha = campos.join('|');
    });
}

// December over the generated year, from a set with one hostile file per
// case: the run is refused with the readers' line and, under it, the file,
// the line and why; and no table of the year changes.
TEST_F(IdaVoltaIntercambio, HostileFilesAreRefusedNamingFileLineAndReasonAndChangeNoTable)
{
    db::Database b;
    test::abrirAnoGerado(b, pasta_->filePath(u"ano-arquivos-hostis.fdb"_s), gerador::ParametrosGeracao::pequeno(1));
    const auto antes = resumoTabelasIdaVolta(b);
    const QString pasta = pasta_->filePath(u"dezembro-hostil"_s);
    const auto nome = [](const QString& tabela) { return nomeArquivoIntercambio(u"201001"_s, tabela, u"122021"_s); };
    const QString limite = QString::number(kLimiteArquivoImportacao / (1024 * 1024));
    enum Como { Bytes, Ausente, LigacaoDevZero, Fifo, Grande };
    struct Caso {
        const char* nome;
        QString tabela;
        Como como;
        std::function<QByteArray(const QByteArray&)> estragar;
        QString detalhe; // the line under the readers' line, as typed here
    };
    const auto campo = [](const QString& t, int n, const char* c, const QByteArray& novo) {
        return [=](const QByteArray& x) { return campoLinhaIdaVolta(x, t, n, c, novo); };
    };
    const std::vector<Caso> casos = {
        {"line cut after its tenth field", u"EMPENHO"_s, Bytes,
         [](const QByteArray& x) {
             return alterarLinhaIdaVolta(x, 2, [](QByteArray& l) {
                 qsizetype pos = -1;
                 for (int i = 0; i < 10; ++i)
                     pos = l.indexOf('|', pos + 1);
                 l.truncate(pos + 1);
             });
         },
         u"linha 2: 10 campos, o registro tem 37"_s},
        {"a field too many", u"CAIXA"_s, Bytes,
         [](const QByteArray& x) { return alterarLinhaIdaVolta(x, 2, [](QByteArray& l) { l += "x|"; }); },
         u"linha 2: 46 campos, o registro tem 45"_s},
        {"a field too few", u"LIQUIDACAO"_s, Bytes,
         [](const QByteArray& x) {
             return alterarLinhaIdaVolta(x, 1, [](QByteArray& l) { l.truncate(l.lastIndexOf('|', l.size() - 2) + 1); });
         },
         u"linha 1: 16 campos, o registro tem 17"_s},
        {"a NUL inside a history", u"EMPENHO"_s, Bytes, campo(u"EMPENHO"_s, 2, "HISTORICO", QByteArray("a\0b", 3)),
         u"linha 2: caractere de controle 0x00 no campo HISTORICO"_s},
        {"UTF-8 text in a Windows-1252 file", u"EMPENHO"_s, Bytes,
         campo(u"EMPENHO"_s, 2, "HISTORICO", u"aquisição"_s.toUtf8()),
         u"linha 2: texto em UTF-8; o arquivo é lido como Windows-1252"_s},
        {"a byte Windows-1252 lacks", u"CAIXA"_s, Bytes, campo(u"CAIXA"_s, 1, "HISTORICO", "a\x81"),
         u"linha 1: byte 0x81 sem caractere no Windows-1252 no campo HISTORICO"_s},
        {"a letter in an amount", u"EMPENHO"_s, Bytes, campo(u"EMPENHO"_s, 2, "VALOR", "12a,00"),
         u"linha 2: campo VALOR: valor \"12a,00\" não é um valor no formato 0,00"_s},
        {"an amount past the money range", u"EMPENHO"_s, Bytes, campo(u"EMPENHO"_s, 2, "VALOR", "1000000000000000,00"),
         u"linha 2: campo VALOR: valor \"1000000000000000,00\" passa do maior valor aceito (922337203685477,58)"_s},
        {"three decimals", u"CAIXA"_s, Bytes, campo(u"CAIXA"_s, 2, "VALOR", "100,005"),
         u"linha 2: campo VALOR: valor \"100,005\" tem mais de duas casas decimais"_s},
        {"a commitment dated in 2031", u"EMPENHO"_s, Bytes, campo(u"EMPENHO"_s, 2, "DATA", "15/12/2031"),
         u"linha 2: data 15/12/2031 do campo DATA fora do exercício de 2021"_s},
        {"a link to /dev/zero",
         u"CAIXA"_s,
         LigacaoDevZero,
         {},
         u"não é um arquivo comum (pasta, dispositivo, FIFO ou ligação para um deles)"_s},
        {"a FIFO",
         u"LIQUIDACAO"_s,
         Fifo,
         {},
         u"não é um arquivo comum (pasta, dispositivo, FIFO ou ligação para um deles)"_s},
        {"a missing file", u"ORGAO"_s, Ausente, {}, u"arquivo ausente"_s},
        {"a file past the size limit",
         u"CAIXA"_s,
         Grande,
         {},
         u"arquivo com %1 bytes passa do limite de %2 MiB"_s.arg(kLimiteArquivoImportacao + 1).arg(limite)},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        copiarDezembroIdaVolta(pasta);
        const QDir origem(pasta_->filePath(u"122021"_s));
        const QString caminho = QDir(pasta).filePath(nome(c.tabela));
        ASSERT_TRUE(QFile::remove(caminho));
        switch (c.como) {
        case Bytes:
            test::gravarArquivoIntercambioTeste(
                caminho, c.estragar(test::bytesArquivoIntercambioTeste(origem.filePath(nome(c.tabela)))));
            break;
        case Ausente:
            break;
        case LigacaoDevZero:
            if (!QFileInfo::exists(u"/dev/zero"_s))
                GTEST_SKIP() << "sem /dev/zero nesta máquina";
            ASSERT_TRUE(QFile::link(u"/dev/zero"_s, caminho));
            break;
        case Fifo:
            ASSERT_EQ(::mkfifo(QFile::encodeName(caminho).constData(), 0600), 0);
            break;
        case Grande: {
            QFile f(caminho);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            ASSERT_TRUE(f.resize(kLimiteArquivoImportacao + 1)); // sparse: no disk taken
            break;
        }
        }
        const auto r = importarMesIdaVolta(b, u"122021"_s, pasta);
        EXPECT_TRUE(r.resultado == ResultadoImportacao::ArquivosRecusados ||
                    r.resultado == ResultadoImportacao::LeitorFalhou)
            << r.log.join(u'\n').toStdString();
        const qsizetype i = r.log.indexOf(kArquivoImportacaoNaoEncontrado);
        ASSERT_GE(i, 0) << r.log.join(u'\n').toStdString();
        ASSERT_LT(i + 1, r.log.size());
        const QString esperado =
            u"Arquivo "_s + nome(c.tabela) + (c.detalhe.startsWith(u"linha "_s) ? u", "_s : u": "_s) + c.detalhe;
        EXPECT_EQ(r.log[i + 1], esperado);
        EXPECT_TRUE(resumoTabelasIdaVolta(b) == antes);
    }
}

} // namespace

namespace {

// The rows of every interchange table of `b` as they must stay through a run.
std::map<QString, QStringList> linhasIdaVolta(db::Database& b)
{
    return linhasCompletasIdaVolta(b, foraIdaVolta());
}

// December over the generated year, from a set where one line of one file
// belongs to another month or lacks a key field: the run is refused naming
// the file, the line and the field, and no table changes; then December's
// set as exported imports and gives back every column as it was.
TEST_F(IdaVoltaIntercambio, RowsOfAnotherMonthAndEmptyKeysAreRefusedThenDecemberComesBackWhole)
{
    db::Database b;
    test::abrirAnoGerado(b, pasta_->filePath(u"ano-outro-mes.fdb"_s), gerador::ParametrosGeracao::pequeno(1));
    const auto antes = resumoTabelasIdaVolta(b);
    const auto linhasAntes = linhasIdaVolta(b);
    const QString pasta = pasta_->filePath(u"dezembro-outro-mes"_s);
    const auto nome = [](const QString& tabela) { return nomeArquivoIntercambio(u"201001"_s, tabela, u"122021"_s); };

    struct Caso {
        QString tabela;
        const char* campo;
        QByteArray valor;
        const char* data = nullptr; // the row's date field set to 15/12/2031 too
    };
    std::vector<Caso> casos;
    const std::vector<std::pair<QString, const char*>> movimentos = {{u"EMPENHO"_s, "DATA"},
                                                                     {u"CAIXA"_s, "DATAMOV"},
                                                                     {u"ESTORNOLIQUIDACAO"_s, "DATA"},
                                                                     {u"CONCILIACAO"_s, "DTCONCILIACAO"}};
    for (const auto& [tabela, data] : movimentos) {
        casos.push_back({tabela, "MMAA", ""});
        casos.push_back({tabela, "MMAA", "112021"});
        casos.push_back({tabela, "MMAA", "122031", data});
        casos.push_back({tabela, "MMAA", "1e5"});
    }
    // Key fields of files stored whole: the commitment's organ (empty, and
    // blanks), what a liquidation, a cash row and a reconciliation name.
    casos.push_back({u"EMPENHO"_s, "ORGAO", ""});
    casos.push_back({u"EMPENHO"_s, "ORGAO", "     "});
    casos.push_back({u"LIQUIDACAO"_s, "EMPENHO", ""});
    casos.push_back({u"CAIXA"_s, "CODCONTA", ""});
    casos.push_back({u"CONCILIACAO"_s, "PCONTAS", ""});

    const QDir origem(pasta_->filePath(u"122021"_s));
    for (const Caso& c : casos) {
        SCOPED_TRACE(
            u"%1 %2 \"%3\""_s.arg(c.tabela, QLatin1StringView(c.campo), QString::fromLatin1(c.valor)).toStdString());
        copiarDezembroIdaVolta(pasta);
        QByteArray bytes = test::bytesArquivoIntercambioTeste(origem.filePath(nome(c.tabela)));
        // December reverses no liquidation and reconciles nothing: a
        // reversal of its first liquidation, a reconciliation of its first
        // cash row's account.
        const auto primeira = [&](const QString& tabela) {
            return lerLinhaIntercambio(
                tabelaIntercambio(tabela),
                textoWindows1252(
                    test::bytesArquivoIntercambioTeste(origem.filePath(nome(tabela))).split('\r').front()));
        };
        if (bytes.isEmpty() && c.tabela == u"ESTORNOLIQUIDACAO") {
            const QStringList l = primeira(u"LIQUIDACAO"_s);
            bytes = bytesWindows1252(
                u"0000001|%1|%2|0000001|%3|31/12/2021|1,00|122021|estorno|00000000191|31/12/2021|\r\n"_s.arg(l[1], l[9],
                                                                                                             l[2]));
        }
        if (bytes.isEmpty() && c.tabela == u"CONCILIACAO")
            bytes = bytesWindows1252(
                u"0000001|%1||DOC1|1|conciliação|31/12/2021|1,00|122021|00000000191|31/12/2021|31/12/2021|\r\n"_s.arg(
                    primeira(u"CAIXA"_s)[2]));
        ASSERT_FALSE(bytes.isEmpty()) << "dezembro sem linhas em " << c.tabela.toStdString();
        bytes = campoLinhaIdaVolta(bytes, c.tabela, 1, c.campo, c.valor);
        if (c.data)
            bytes = campoLinhaIdaVolta(bytes, c.tabela, 1, c.data, "15/12/2031");
        test::gravarArquivoIntercambioTeste(QDir(pasta).filePath(nome(c.tabela)), bytes);

        const auto r = importarMesIdaVolta(b, u"122021"_s, pasta);
        EXPECT_EQ(r.resultado, ResultadoImportacao::LeitorFalhou) << r.log.join(u'\n').toStdString();
        const QString motivo =
            qstrcmp(c.campo, "MMAA") == 0
                ? u"campo MMAA \"%1\" não é a competência importada (122021)"_s.arg(QString::fromLatin1(c.valor))
                : u"campo %1 vazio; ele é chave do registro"_s.arg(QLatin1StringView(c.campo));
        EXPECT_TRUE(r.log.contains(u"Arquivo %1, linha 1: %2"_s.arg(nome(c.tabela), motivo)))
            << r.log.join(u'\n').toStdString();
        EXPECT_TRUE(resumoTabelasIdaVolta(b) == antes);
    }

    const auto r = importarMesIdaVolta(b, u"122021"_s);
    ASSERT_EQ(r.resultado, ResultadoImportacao::Concluida) << r.log.join(u'\n').toStdString();
    EXPECT_TRUE(linhasIdaVolta(b) == linhasAntes);
}

// An export of December killed (SIGKILL, in a process of its own) after its
// nineteenth rename leaves the folder mixing two exports: the import refuses
// it before anything is deleted, saying what happened and what to do; once
// December is exported again the import completes.
TEST_F(IdaVoltaIntercambio, AFolderWhoseExportWasCutIsRefusedUntilItIsExportedAgain)
{
    db::Database b;
    const QString caminho = pasta_->filePath(u"ano-exportacao-cortada.fdb"_s);
    test::abrirAnoGerado(b, caminho, gerador::ParametrosGeracao::pequeno(1));
    const QString pasta = pasta_->filePath(u"dezembro-cortado"_s);
    copiarDezembroIdaVolta(pasta); // the older set the cut export replaces
    b.disconnect();
    QProcess exportacao;
    exportacao.setProcessChannelMode(QProcess::MergedChannels);
    exportacao.start(QStringLiteral(TAVRIN_EXPORTACAO_INTERROMPIDA), {caminho, pasta, u"122021"_s, u"19"_s});
    ASSERT_TRUE(exportacao.waitForFinished(300000));
    ASSERT_EQ(exportacao.exitStatus(), QProcess::CrashExit) << exportacao.readAll().toStdString();
    b.connect(caminho);
    ASSERT_TRUE(QFileInfo::exists(QDir(pasta).filePath(u".CONJUNTO-INTERCAMBIO.em-andamento"_s)));

    const auto antes = resumoTabelasIdaVolta(b);
    auto r = importarMesIdaVolta(b, u"122021"_s, pasta);
    EXPECT_EQ(r.resultado, ResultadoImportacao::ArquivosRecusados);
    const QString motivo = kMsgPastaIntercambioInterrompida.arg(QDir::toNativeSeparators(pasta));
    EXPECT_EQ(r.mensagens, QStringList{motivo});
    EXPECT_EQ(r.log, QStringList{motivo});
    EXPECT_TRUE(resumoTabelasIdaVolta(b) == antes);

    {
        test::ScriptedInteraction interacao;
        SaidaExportacao saida;
        saida.linha = [](const QString&) {};
        exportarCompetencia(b, {pasta, u"122021"_s, u"201001"_s, false}, saida);
    }
    r = importarMesIdaVolta(b, u"122021"_s, pasta);
    EXPECT_EQ(r.resultado, ResultadoImportacao::Concluida) << r.log.join(u'\n').toStdString();
}

// One receipt line whose VALOR is each case, imported with December: the
// amount stored as written (a comma, "-" first, at most two decimals), or
// the run refused naming the file, the line and why.
TEST_F(IdaVoltaIntercambio, AmountsAreStoredExactlyAsWrittenOrRefusedWithTheirLine)
{
    db::Database b;
    test::abrirAnoGerado(b, pasta_->filePath(u"ano-valores.fdb"_s), gerador::ParametrosGeracao::pequeno(1));
    const QString pasta = pasta_->filePath(u"dezembro-valores"_s);
    const QString recibo = QDir(pasta).filePath(nomeArquivoIntercambio(u"201001"_s, u"RECIBO", u"122021"_s));
    struct Caso {
        const char* texto;
        std::optional<std::int64_t> centavos; // none: refused
        QString motivo = {};
    };
    const QString formato = u"não é um valor no formato 0,00"_s;
    const std::vector<Caso> casos = {
        {"-0,50", -50},
        {"-0,00", 0},
        {"0,01", 1},
        {"12,50", 1250},
        {"12,5", 1250},
        {"1.000,00", {}, formato},
        {"922337203685477,58", 92233720368547758},
        {"100,005", {}, u"tem mais de duas casas decimais"_s},
        {"1e3", {}, formato},
        {" 5,00", {}, formato},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        copiarDezembroIdaVolta(pasta);
        test::gravarArquivoIntercambioTeste(recibo, "12345678000195|recibo|" + QByteArray(c.texto) +
                                                        "|0,00|0,00|0,00|0,00|0,00|\r\n");
        const auto r = importarMesIdaVolta(b, u"122021"_s, pasta);
        if (c.centavos) {
            ASSERT_EQ(r.resultado, ResultadoImportacao::Concluida) << r.log.join(u'\n').toStdString();
            const db::Value v = b.value(u"select VALOR from TBRECIBO where CPFCNPJ = '12345678000195'"_s);
            EXPECT_EQ(v.asCurrency().raw(), Currency::fromCents(*c.centavos).raw());
            continue;
        }
        EXPECT_NE(r.resultado, ResultadoImportacao::Concluida);
        EXPECT_TRUE(r.log.contains(u"Arquivo %1, linha 1: campo VALOR: valor \"%2\" %3"_s.arg(
            QFileInfo(recibo).fileName(), QLatin1StringView(c.texto), c.motivo)))
            << r.log.join(u'\n').toStdString();
    }
}

} // namespace
