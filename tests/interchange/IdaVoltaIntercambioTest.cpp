// The import over real files: the small generated year A exported month by
// month and imported, in the order a user does it, into B, a copy of A whose
// months were deleted as the import deletes them. Every table of the
// interchange must come back with A's row count and A's sums.
#include "interchange/ImportacaoIntercambio.h"

#include "AnosGeradosTeste.h"
#include "ArquivosIntercambioTeste.h"
#include "EsperaOutraConexao.h"
#include "ResumoTabelasTeste.h"
#include "GeradorAno.h"
#include "ScriptedInteraction.h"
#include "VinculosTeste.h"
#include "core/Contexto.h"
#include "core/Currency.h"
#include "core/Windows1252.h"
#include "db/Database.h"
#include "db/Query.h"
#include "interchange/ArquivosIntercambio.h"
#include "interchange/ConferenciaImportacao.h"
#include "interchange/ExportacaoIntercambio.h"
#include "interchange/LeitoresImportacao.h"
#include "interchange/VinculosImportacao.h"
#include "treasury/LancamentoCaixa.h"

#include <QDate>
#include <QDir>
#include <QProcess>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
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

// The suite's generated year, A and each copy B alike: one whose reversals
// tie payments and their withholdings in more than one month, one of them
// reversing a payment of the month before (the twelve months' test checks
// that it holds them).
gerador::ParametrosGeracao anoIdaVolta()
{
    return gerador::ParametrosGeracao::pequeno(35);
}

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
        test::abrirAnoGerado(a, pasta_->filePath(u"ano-a.fdb"_s), anoIdaVolta());
        for (int mes = 1; mes <= 12; ++mes) {
            const QString pasta = pasta_->filePath(competenciaIdaVolta(mes));
            QDir().mkpath(pasta);
            SaidaExportacao saida;
            saida.linha = [](const QString&) {};
            exportarCompetencia(a, {pasta, competenciaIdaVolta(mes), u"201001"_s, false}, saida);
        }
        somasA_ = somasIdaVolta(a);
        estornosA_ = test::vinculosEstornos(a);
        perfilEstornosA_ = test::perfilEstornos(a);
    }
    static void TearDownTestSuite() { pasta_.reset(); }

    // B: a copy of A whose twelve months were deleted, the latest first (a
    // later month's reversal points at an earlier commitment).
    static void abrirAnoSemMovimentos(db::Database& b, const QString& nome)
    {
        test::abrirAnoGerado(b, pasta_->filePath(nome), anoIdaVolta());
        b.atomically([&](db::Transaction& t) {
            for (int mes = 12; mes >= 1; --mes)
                excluirDadosCompetencia(b, t, competenciaIdaVolta(mes));
        });
    }

    struct ResultadoMes {
        ResultadoImportacao resultado;
        QStringList log;
        QStringList mensagens;
        QStringList perguntas;
    };
    static ResultadoMes importarMesIdaVolta(db::Database& b, const QString& comp, const QString& pasta = {},
                                            const std::function<void(std::vector<LeitorArquivos>&)>& envolver = {},
                                            bool semConferencia = true)
    {
        ctx().CompetenciaAtual = comp;
        ContextoRotinas contexto;
        contexto.competencia = comp;
        contexto.idUnidade = u"01"_s;
        contexto.pastaPrograma = pasta_->path() + u"/"_s;
        const OpcoesImportacao opcoes{pasta.isEmpty() ? pasta_->filePath(comp) : pasta, comp, u"201001"_s};
        test::ScriptedInteraction interacao;
        // Start the run; and, for a set without the record of its export,
        // import it all the same.
        interacao.yes();
        if (semConferencia)
            interacao.yes();
        else
            interacao.no();
        ResultadoMes r;
        const auto linha = [&r](const QString& l) { r.log << l; };
        auto leitores = leitoresArquivosImportacao(b, {opcoes, ModoImportacao::Competencia, u"00000000191"_s}, linha);
        if (envolver)
            envolver(leitores);
        r.resultado = importarCompetencia(b, contexto, opcoes, {[&r] { r.log.clear(); }, linha}, leitores,
                                          [](const QString&) { return ResultadoBackup::Realizado; });
        r.mensagens = interacao.messages();
        r.perguntas = interacao.questions();
        return r;
    }

    // `pasta` made anew with a month's files as exported, for a case to
    // spoil one: by default without the record of the export, as a set of
    // an older version (or of another program) comes, so that the readers
    // meet the spoiled file.
    static void copiarMesIdaVolta(const QString& pasta, const QString& comp, bool comRegistro = false)
    {
        QDir(pasta).removeRecursively();
        QDir().mkpath(pasta);
        const QDir origem(pasta_->filePath(comp));
        const QString registro = nomeArquivoIntercambio(u"201001"_s, kArquivoConferencia, comp);
        for (const QString& nome : origem.entryList(QDir::Files))
            if (comRegistro || nome != registro)
                ASSERT_TRUE(QFile::copy(origem.filePath(nome), QDir(pasta).filePath(nome)));
    }
    static void copiarDezembroIdaVolta(const QString& pasta) { copiarMesIdaVolta(pasta, u"122021"_s); }

    static inline std::unique_ptr<QTemporaryDir> pasta_;
    static inline std::map<QString, QString> somasA_;
    static inline QStringList estornosA_;
    static inline test::PerfilEstornos perfilEstornosA_;
};

TEST_F(IdaVoltaIntercambio, TwelveMonthsImportedInOrderGiveBackEveryTableAndSum)
{
    db::Database b;
    abrirAnoSemMovimentos(b, u"ano-b.fdb"_s);
    ASSERT_NE(somasIdaVolta(b), somasA_);
    for (int mes = 1; mes <= 12; ++mes) {
        const auto r = importarMesIdaVolta(b, competenciaIdaVolta(mes));
        ASSERT_EQ(r.resultado, ResultadoImportacao::Concluida) << mes << "\n" << r.log.join(u'\n').toStdString();
        // The set ties every reversal to its movement and carries the
        // restos accounts' year: nothing to warn of.
        EXPECT_TRUE(r.log.filter(u"ATENÇÃO"_s).isEmpty()) << mes << "\n" << r.log.join(u'\n').toStdString();
    }
    const auto somasB = somasIdaVolta(b);
    for (const auto& [chave, valor] : somasA_)
        EXPECT_EQ(somasB.at(chave), valor) << chave.toStdString();

    // Every reversal names the movement it reverses, as in A, though the file
    // carries no link and the IDs are the database's. A holds payments
    // reversed in several months, one of them a payment of the month before,
    // and a payment reversed with its withholdings.
    ASSERT_GT(estornosA_.filter(u" -> CHAVE="_s).size(), 4) << estornosA_.join(u'\n').toStdString();
    const test::PerfilEstornos& perfil = perfilEstornosA_;
    ASSERT_TRUE(perfil.meses >= 2 && perfil.deRetencao >= 2 && perfil.deMesAnterior >= 1)
        << "o ano gerado não tem o que o caso precisa: " << test::descricaoPerfilEstornos(perfil);
    EXPECT_EQ(test::vinculosEstornos(b).join(u'\n').toStdString(), estornosA_.join(u'\n').toStdString());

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

    // March cannot go while later months point at its rows: refused before
    // anything is deleted, naming a later month and what holds it there,
    // and saying what to do; nothing is lost.
    const auto marco = importarMesIdaVolta(b, u"032021"_s);
    EXPECT_EQ(marco.resultado, ResultadoImportacao::CompetenciaReferenciada) << marco.log.join(u'\n').toStdString();
    ASSERT_FALSE(marco.mensagens.isEmpty());
    const QString recusa = marco.mensagens.last();
    EXPECT_EQ(marco.log.last(), recusa);
    EXPECT_TRUE(recusa.startsWith(u"Não é possível importar a competência 03/2021: há "_s)) << recusa.toStdString();
    EXPECT_TRUE(recusa.contains(u"Nada foi excluído nem importado."_s)) << recusa.toStdString();
    EXPECT_TRUE(recusa.contains(u"importe as competências a partir de 03/2021, uma a uma, a mais recente por último"_s))
        << recusa.toStdString();
    bool tipo = false;
    for (const char* t :
         {"anulação de empenho", "liquidação de empenho", "pagamento de empenho", "estorno de liquidação",
          "cancelamento de restos a pagar", "liquidação de restos a pagar", "pagamento de restos a pagar"})
        tipo = tipo || recusa.contains(u"há "_s + QString::fromUtf8(t) + u" de "_s);
    EXPECT_TRUE(tipo) << recusa.toStdString();
    bool posterior = false;
    for (int mes = 4; mes <= 12; ++mes)
        posterior = posterior || recusa.contains(u" de %1/2021 que se refere"_s.arg(mes, 2, 10, QChar(u'0')));
    EXPECT_TRUE(posterior) << recusa.toStdString();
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
    test::abrirAnoGerado(importacao, caminho, anoIdaVolta());
    db::Database estacao;
    estacao.connect(caminho);
    db::Database observador;
    observador.connect(caminho);
    // The receipt enters a bank account of the session's work group, as the window's does.
    const int conta = int(importacao
                              .value(u"select first 1 CODIGO from TBPCONTAS where TIPOCONTA = '1' and "
                                     u"(GRUPO_CONTA = :g or :g = 0) order by CODIGO"_s,
                                     {{u"g"_s, ctx().GrupoTrabalho}})
                              .asInteger());
    ASSERT_GT(conta, 0);
    // An extra-budget receipt as its window saves it: a registered creditor,
    // a fonte the account holds, its detail.
    const QString fornecedor = importacao.value(u"select first 1 CPFCNPJ from TBFORNEC order by CODIGO"_s).asString();
    const QString fonte = importacao
                              .value(u"select first 1 TPPAGO from TBTPPAGO where PCONTAS = :c and ATIVA = 'S' and "
                                     u"TPPAGO not in ('410', '420') order by TPPAGO"_s,
                                     {{u"c"_s, conta}})
                              .asString();
    ASSERT_FALSE(fonte.isEmpty());
    // Its "Conta Extra Orç.": one the field's list offers.
    const int extra = int(importacao
                              .value(u"select first 1 CODIGO from TBPCONTAS where EXTRAORC in (1, 2, 3) "
                                     u"order by CODIGO"_s)
                              .asInteger());
    ASSERT_GT(extra, 0);
    const auto linhaEstacao = [conta, extra, fornecedor, fonte](int id) {
        return LinhaCaixa{{u"CHAVE"_s, extra},
                          {u"FORNECEDOR"_s, fornecedor},
                          {u"TPPAGO"_s, fonte},
                          {u"DETALHE_FT"_s, u"0000"_s},
                          {u"FT_EXERCICIO"_s, 1},
                          {u"CODCONTA"_s, conta},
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
    test::abrirAnoGerado(b, pasta_->filePath(u"ano-sem-dezembro.fdb"_s), anoIdaVolta());
    // A December liquidation whose commitment was not paid in full: a
    // reversal of 1,00 of it still leaves its payments within what stays
    // liquidated.
    db::Query folga(b);
    folga.setSql(u"select q.EMPENHO, q.PARCELA from TBLIQUIDACAO q where q.MMAA = '122021' and "
                 u"(select sum(VALOR) from TBLIQUIDACAO where EMPENHO = q.EMPENHO) - "
                 u"coalesce((select sum(VALOR) from TBESTORNOLIQ where EMPENHO = q.EMPENHO), 0) - "
                 u"coalesce((select sum(case when TPLANCAMENTO = 1 then VL_EMP else -VL_EMP end) "
                 u"from TBCAIXA where NEMP = q.EMPENHO and RD = 2 and OE = 1 and TPLANCAMENTO in (1, 2)"
                 u"), 0) >= 1 order by q.CODIGO"_s);
    folga.open();
    const auto comFolga = folga.rows();
    ASSERT_FALSE(comFolga.empty()) << "dezembro sem liquidação a pagar";
    // A November commitment of the block of December's first one (the
    // file's first line, by number), which its work group's numbering lets
    // through: only its number being taken refuses it.
    const QString novembro =
        b.value(u"select first 1 n.NEMP from TBEMPENHO n where n.MMAA = '112021' and n.NEMP / 1000000 = (select "
                u"min(d.NEMP) / 1000000 from TBEMPENHO d where d.MMAA = '122021') order by n.NEMP"_s)
            .asString();
    ASSERT_FALSE(novembro.isEmpty()) << "novembro sem empenho do bloco do primeiro de dezembro";
    b.atomically([&](db::Transaction& t) { excluirDadosCompetencia(b, t, u"122021"_s); });
    const auto antes = somasIdaVolta(b);
    const QString pasta = pasta_->filePath(u"dezembro-estragado"_s);
    const auto arquivo = [&](const QString& tabela) {
        return QDir(pasta).filePath(nomeArquivoIntercambio(u"201001"_s, tabela, u"122021"_s));
    };
    const QString obra =
        u"00992021|Obra|Centro|1|1|1|1|122021|%1||||0,00|0,00|N|S|122021|00000000191|01/12/2021|10,00|201001|"_s;
    const auto& leitores = leitoresImportacao();

    struct Caso {
        const char* nome;
        QString tabela;
        std::function<QByteArray(const QByteArray&)> estragar; // null removes the file
        int leitor;                                            // -1: the run completes
        QString linhaLog;
        std::function<void()> conferir = {}; // after a completed run
        QString fim = {};                    // the run's last line when rows were left out
    };
    // A reversal of that liquidation as the sending database numbered it
    // (liquidation 57), added to December's own: it must end linked to the
    // code that liquidation takes here, after the highest code of the year.
    QStringList liquidacao;
    for (const QStringList& campos : test::camposArquivoIntercambioTeste(
             QDir(pasta_->filePath(u"122021"_s))
                 .filePath(nomeArquivoIntercambio(u"201001"_s, u"LIQUIDACAO", u"122021"_s)),
             tabelaIntercambio(u"LIQUIDACAO")))
        if (liquidacao.isEmpty() && campos[1].toLongLong() == comFolga.front()[0].asInteger() &&
            campos[2].toInt() == comFolga.front()[1].asInt())
            liquidacao = campos;
    ASSERT_FALSE(liquidacao.isEmpty());
    // Its reason as long as the reversal window asks (50 characters or more).
    const QString motivo = u"ESTORNO DA LIQUIDACAO POR ERRO NO VALOR DA NOTA FISCAL DO CREDOR"_s;
    const QString estorno = u"0000001|%1|%2|0000057|%3|31/12/2021|1,00|122021|%4|00000000191|31/12/2021|"_s.arg(
        liquidacao[1], liquidacao[9], liquidacao[2], motivo);
    const qint64 maiorLiquidacao = b.value(u"select max(CODIGO) from TBLIQUIDACAO"_s).asInteger();
    const auto religado = [&] {
        const db::Params chave = {{u"e"_s, liquidacao[1].toLongLong()}, {u"p"_s, liquidacao[2].toInt()}};
        const qint64 codigo =
            b.value(u"select CODIGO from TBLIQUIDACAO where EMPENHO = :e and PARCELA = :p"_s, chave).asInteger();
        EXPECT_GT(codigo, maiorLiquidacao);
        EXPECT_EQ(b.value(u"select min(CODIGO) from TBLIQUIDACAO where MMAA = '122021'"_s).asInteger(),
                  maiorLiquidacao + 1);
        EXPECT_EQ(b.value(u"select LIQUIDACAO from TBESTORNOLIQ where EMPENHO = :e and PARCELA = :p and MOTIVO = :m"_s,
                          {chave[0], chave[1], {u"m"_s, motivo}})
                      .asInteger(),
                  codigo);
    };
    const std::vector<Caso> casos = {
        {"amount with a point", u"EMPENHO"_s,
         [](const QByteArray& x) { return alterarCampoIdaVolta(x, u"EMPENHO"_s, "VALOR", u"1234.50"_s); }, 6,
         kValorImportacaoDanificado},
        {"commitment number of November", u"EMPENHO"_s,
         [&](const QByteArray& x) { return alterarCampoIdaVolta(x, u"EMPENHO"_s, "NEMP", novembro); }, 0,
         u"Arquivo 201001EMPENHO122021.txt, linha 1: o empenho %1 já existe na Base de Dados (campo NEMP)"_s.arg(
             novembro)},
        {"cash code not a number", u"CAIXA"_s,
         [](const QByteArray& x) { return alterarCampoIdaVolta(x, u"CAIXA"_s, "CODIGO", u"ABC"_s); }, 11,
         kValorImportacaoDanificado},
        {"work dated 31/02", u"OBRAS"_s,
         [&](const QByteArray&) { return bytesWindows1252(obra.arg(u"31/02/2021"_s) + u"\r\n"_s); }, 4,
         kDataImportacaoDanificada},
        {"a supplier without its CPF or CNPJ", u"FORNECEDOR"_s,
         [](const QByteArray& x) { return alterarCampoIdaVolta(x, u"FORNECEDOR"_s, "CPFCNPJ", {}); }, 2,
         u"Arquivo 201001FORNECEDOR122021.txt, linha 1: campo CPFCNPJ vazio; ele é chave do registro"_s},
        {"no payroll groups", u"GRUPOFOLHA"_s, nullptr, -1, kGrupoFolhaNaoEncontrado},
        {"two works with the same number",
         u"OBRAS"_s,
         [&](const QByteArray&) {
             return bytesWindows1252(obra.arg(u"01/12/2021"_s) + u"\r\n"_s +
                                     QString(obra).replace(u"|Obra|"_s, u"|Outra obra|"_s).arg(u"01/12/2021"_s) +
                                     u"\r\n"_s);
         },
         -1,
         u"OBRA Nº 00992021 já cadastrada no sistema."_s,
         {},
         kImportacaoConcluidaComLinhasDeFora.arg(1).arg(u"201001OBRAS122021.txt: 1"_s)},
        {"reversal with the sender's liquidation code",
         u"ESTORNOLIQUIDACAO"_s,
         [&](const QByteArray& x) { return x + bytesWindows1252(estorno + u"\r\n"_s); },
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
            // The error line names the file, whichever reader read it (the
            // commitments' numbers are looked at by the decrees' reader).
            EXPECT_EQ(r.log.mid(r.log.size() - 2),
                      (QStringList{kErroArquivoImportacao.arg(QFileInfo(arquivo(c.tabela)).fileName()), QString()}));
            EXPECT_FALSE(r.log.contains(leitores[c.leitor].erro)) << r.log.join(u'\n').toStdString();
            EXPECT_FALSE(r.log.contains(kArquivoImportacaoNaoEncontrado)) << r.log.join(u'\n').toStdString();
            EXPECT_EQ(somasIdaVolta(b), antes);
        } else {
            // A set without the record ends with its account, not the plain line.
            const QString fim = kImportacaoConcluidaSemConferencia.arg(u"201001CONFERENCIA122021.txt"_s);
            EXPECT_EQ(r.resultado, ResultadoImportacao::ConcluidaSemConferencia) << r.log.join(u'\n').toStdString();
            EXPECT_EQ(r.log.last(), fim);
            EXPECT_EQ(r.mensagens.last(), fim);
            if (!c.fim.isEmpty())
                EXPECT_TRUE(r.log.contains(c.fim)) << r.log.join(u'\n').toStdString();
            if (c.conferir)
                c.conferir();
        }
        // The numbering refusal keeps its text and names the number, the
        // file and the line, as the log does.
        if (c.leitor == 0)
            EXPECT_TRUE(r.mensagens.contains(kEmpenhosComMesmaNumeracao + u"\r\n\r\n"_s + c.linhaLog))
                << r.mensagens.join(u'|').toStdString();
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
        // the database's, so a reversal's link is another number (the
        // links are compared by their rows in the twelve months' test).
        {u"TBCAIXA"_s, {u"CODIGO"_s, u"ID"_s, u"ESTORNO_ID"_s}},
        // The deletion moves the suppliers of the month and later to January.
        {u"TBFORNEC"_s, {u"MMAA"_s}},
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
    test::abrirAnoGerado(b, pasta_->filePath(u"ano-dezembro-ida-volta.fdb"_s), anoIdaVolta());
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
    test::abrirAnoGerado(b, pasta_->filePath(u"ano-arquivos-hostis.fdb"_s), anoIdaVolta());
    const auto antes = test::resumoTabelasBanco(b);
    const QString pasta = pasta_->filePath(u"dezembro-hostil"_s);
    const auto nome = [](const QString& tabela) { return nomeArquivoIntercambio(u"201001"_s, tabela, u"122021"_s); };
    const QString limite = QString::number(kLimiteArquivoImportacao / (1024 * 1024));
    enum Como { Bytes, Ausente, LigacaoDevZero, Fifo, Grande };
    struct Caso {
        const char* nome;
        QString tabela;
        Como como;
        std::function<QByteArray(const QByteArray&)> estragar;
        QString detalhe; // the line under the heading, as typed here
        QString titulo;  // the heading: what is wrong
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
         u"linha 2: 10 campos, o registro tem 37"_s, kLinhaImportacaoDanificada},
        {"a field too many", u"CAIXA"_s, Bytes,
         [](const QByteArray& x) { return alterarLinhaIdaVolta(x, 2, [](QByteArray& l) { l += "x|"; }); },
         u"linha 2: 46 campos, o registro tem 45"_s, kLinhaImportacaoDanificada},
        {"a field too few", u"LIQUIDACAO"_s, Bytes,
         [](const QByteArray& x) {
             return alterarLinhaIdaVolta(x, 1, [](QByteArray& l) { l.truncate(l.lastIndexOf('|', l.size() - 2) + 1); });
         },
         u"linha 1: 16 campos, o registro tem 17"_s, kLinhaImportacaoDanificada},
        {"a NUL inside a history", u"EMPENHO"_s, Bytes, campo(u"EMPENHO"_s, 2, "HISTORICO", QByteArray("a\0b", 3)),
         u"linha 2: caractere de controle 0x00 no campo HISTORICO"_s, kLinhaImportacaoDanificada},
        {"UTF-8 text in a Windows-1252 file", u"EMPENHO"_s, Bytes,
         campo(u"EMPENHO"_s, 2, "HISTORICO", u"aquisição"_s.toUtf8()),
         u"linha 2: texto em UTF-8; o arquivo é lido como Windows-1252"_s, kLinhaImportacaoDanificada},
        {"a byte Windows-1252 lacks", u"CAIXA"_s, Bytes, campo(u"CAIXA"_s, 1, "HISTORICO", "a\x81"),
         u"linha 1: byte 0x81 sem caractere no Windows-1252 no campo HISTORICO"_s, kLinhaImportacaoDanificada},
        {"a letter in an amount", u"EMPENHO"_s, Bytes, campo(u"EMPENHO"_s, 2, "VALOR", "12a,00"),
         u"linha 2: campo VALOR: valor \"12a,00\" não é um valor no formato 0,00"_s, kValorImportacaoDanificado},
        {"an amount past the money range", u"EMPENHO"_s, Bytes, campo(u"EMPENHO"_s, 2, "VALOR", "1000000000000000,00"),
         u"linha 2: campo VALOR: valor \"1000000000000000,00\" passa do maior valor aceito (922337203685477,58)"_s,
         kValorImportacaoDanificado},
        {"three decimals", u"CAIXA"_s, Bytes, campo(u"CAIXA"_s, 2, "VALOR", "100,005"),
         u"linha 2: campo VALOR: valor \"100,005\" tem mais de duas casas decimais"_s, kValorImportacaoDanificado},
        {"a link to /dev/zero",
         u"CAIXA"_s,
         LigacaoDevZero,
         {},
         u"não é um arquivo comum (pasta, dispositivo, FIFO ou ligação para um deles)"_s,
         kArquivoImportacaoIlegivel},
        {"a FIFO",
         u"LIQUIDACAO"_s,
         Fifo,
         {},
         u"não é um arquivo comum (pasta, dispositivo, FIFO ou ligação para um deles)"_s,
         kArquivoImportacaoIlegivel},
        {"a missing file", u"ORGAO"_s, Ausente, {}, u"arquivo ausente"_s, kArquivoImportacaoNaoEncontrado},
        {"a file past the size limit",
         u"CAIXA"_s,
         Grande,
         {},
         u"arquivo com %1 bytes passa do limite de %2 MiB"_s.arg(kLimiteArquivoImportacao + 1).arg(limite),
         kArquivoImportacaoIlegivel},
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
        // What is wrong, then the file, its line and why; the run's error
        // line names the file.
        const qsizetype i = r.log.indexOf(c.titulo);
        ASSERT_GE(i, 0) << r.log.join(u'\n').toStdString();
        ASSERT_LT(i + 1, r.log.size());
        const QString esperado =
            u"Arquivo "_s + nome(c.tabela) + (c.detalhe.startsWith(u"linha "_s) ? u", "_s : u": "_s) + c.detalhe;
        EXPECT_EQ(r.log[i + 1], esperado);
        EXPECT_EQ(r.log.mid(r.log.size() - 2), (QStringList{kErroArquivoImportacao.arg(nome(c.tabela)), QString()}));
        if (c.titulo != kArquivoImportacaoNaoEncontrado)
            EXPECT_FALSE(r.log.contains(kArquivoImportacaoNaoEncontrado)) << r.log.join(u'\n').toStdString();
        EXPECT_TRUE(test::resumoTabelasBanco(b) == antes);
    }
}

} // namespace

namespace {

// The rows of every interchange table of `b` as they must stay through a run.
std::map<QString, QStringList> linhasIdaVolta(db::Database& b)
{
    return linhasCompletasIdaVolta(b, foraIdaVolta());
}

// December over the generated year, from a set where line 1 of one file is
// damaged: it belongs to another month (each of the files the deletion
// removes by their month), lacks a key field (a file of any storing rule),
// or carries a date the windows keep in the competência outside December.
// The run is refused naming the file, the line and the field, and no table
// changes; then December's set as exported imports and gives back every
// column as it was.
TEST_F(IdaVoltaIntercambio, RowsOfAnotherMonthEmptyKeysAndDatesOutsideTheMonthAreRefusedThenDecemberComesBackWhole)
{
    db::Database b;
    test::abrirAnoGerado(b, pasta_->filePath(u"ano-outro-mes.fdb"_s), anoIdaVolta());
    const auto antes = test::resumoTabelasBanco(b);
    const auto linhasAntes = linhasIdaVolta(b);
    const QString pasta = pasta_->filePath(u"dezembro-outro-mes"_s);
    const auto nome = [](const QString& tabela) { return nomeArquivoIntercambio(u"201001"_s, tabela, u"122021"_s); };

    struct Caso {
        QString tabela;
        const char* campo;
        QString valor;
        QString motivo;
    };
    const auto outroMes = [](const QString& mmaa) {
        return u"campo MMAA \"%1\" não é a competência importada (122021)"_s.arg(mmaa);
    };
    const auto vazio = [](const char* campo) { return u"campo %1 vazio; ele é chave do registro"_s.arg(campo); };
    std::vector<Caso> casos;
    // The files whose rows the deletion removes by MMAA.
    for (const char* t : {"DECRETO", "REMANEJAMENTO", "LICITACAO", "OBRAS", "BENS", "EMPENHO", "ESTORNOEMP",
                          "LIQUIDACAO", "ESTORNOLIQUIDACAO", "RESTOSAPG", "LIQUIDACAORP", "CANCELRESTOS", "CONTABIL",
                          "CONTABILRPPS", "PCONTAS", "CONCILIACAO", "CAIXA"})
        casos.push_back({QString::fromLatin1(t), "MMAA", u"112021"_s, outroMes(u"112021"_s)});
    for (const QString& mmaa : {QString(), u"122031"_s, u"1e5"_s})
        casos.push_back({u"EMPENHO"_s, "MMAA", mmaa, outroMes(mmaa)});
    // Key fields, of files stored whole and of files stored row by row.
    for (const auto& [t, campo] : std::vector<std::pair<const char*, const char*>>{{"EMPENHO", "ORGAO"},
                                                                                   {"LIQUIDACAO", "EMPENHO"},
                                                                                   {"CAIXA", "CODCONTA"},
                                                                                   {"CONCILIACAO", "PCONTAS"},
                                                                                   {"LICITACAO", "NUMERO"},
                                                                                   {"OBRAS", "NUMERO"},
                                                                                   {"BENS", "CODIGO"},
                                                                                   {"LIQUIDACAORP", "EMPENHO"},
                                                                                   {"GRUPOFOLHA", "CODIGO"}})
        casos.push_back({QString::fromLatin1(t), campo, QString(), vazio(campo)});
    casos.push_back({u"EMPENHO"_s, "ORGAO", u"     "_s, vazio("ORGAO")});
    // The dates the windows keep in the active competência.
    for (const auto& [t, campo] : std::vector<std::pair<const char*, const char*>>{{"DECRETO", "DATA"},
                                                                                   {"REMANEJAMENTO", "DATA"},
                                                                                   {"EMPENHO", "DATA"},
                                                                                   {"ESTORNOEMP", "DATA"},
                                                                                   {"LIQUIDACAO", "DATA"},
                                                                                   {"ESTORNOLIQUIDACAO", "DATA"},
                                                                                   {"LIQUIDACAORP", "DATA"},
                                                                                   {"CANCELRESTOS", "DATA"},
                                                                                   {"CAIXA", "DATAMOV"},
                                                                                   {"CONCILIACAO", "DTCONCILIACAO"}})
        for (const char* data : {"15/03/2021", "15/12/2031"})
            casos.push_back({QString::fromLatin1(t), campo, QString::fromLatin1(data),
                             u"campo %1 = \"%2\": %3"_s.arg(QString::fromLatin1(campo), QString::fromLatin1(data),
                                                            qstrcmp(t, "ESTORNOEMP") == 0
                                                                ? u"A data informada deve está na competência ativa."_s
                                                                : u"A data deve estar na competência ativa. "
                                                                  u"Competência Ativa: 122021"_s)});

    const QDir origem(pasta_->filePath(u"122021"_s));
    for (const Caso& c : casos) {
        SCOPED_TRACE(u"%1 %2 \"%3\""_s.arg(c.tabela, QLatin1StringView(c.campo), c.valor).toStdString());
        copiarDezembroIdaVolta(pasta);
        const TabelaIntercambio& t = tabelaIntercambio(c.tabela);
        // December's first line of the file; where December has none, a
        // line of the month whose every field reads (a date left empty).
        auto linhas = test::camposArquivoIntercambioTeste(origem.filePath(nome(c.tabela)), t);
        if (linhas.empty()) {
            QStringList campos;
            for (const CampoIntercambio& f : t.campos)
                campos << (qstrcmp(f.nome, "MMAA") == 0           ? u"122021"_s
                           : f.tipo == TipoCampoIntercambio::Data ? QString()
                                                                  : u"1"_s);
            linhas.push_back(campos);
        }
        linhas.front()[test::campoIntercambioTeste(t, c.campo)] = c.valor;
        test::gravarCamposIntercambioTeste(QDir(pasta).filePath(nome(c.tabela)), linhas);

        const auto r = importarMesIdaVolta(b, u"122021"_s, pasta);
        EXPECT_EQ(r.resultado, ResultadoImportacao::LeitorFalhou) << r.log.join(u'\n').toStdString();
        EXPECT_TRUE(r.log.contains(u"Arquivo %1, linha 1: %2"_s.arg(nome(c.tabela), c.motivo)))
            << r.log.join(u'\n').toStdString();
        EXPECT_TRUE(test::resumoTabelasBanco(b) == antes);
    }

    const auto r = importarMesIdaVolta(b, u"122021"_s);
    ASSERT_EQ(r.resultado, ResultadoImportacao::Concluida) << r.log.join(u'\n').toStdString();
    EXPECT_TRUE(linhasIdaVolta(b) == linhasAntes);
}

// November's file renamed into December's set, which carries no record of
// its export: the run is refused naming the file, its first line and the
// month it carries, and no table changes. For EMPENHO too, though
// November's commitment numbers are stored already: the month is what is
// wrong with the file, not its numbers.
TEST_F(IdaVoltaIntercambio, AnotherMonthsFileRenamedIntoTheSetIsRefusedNamingItsMonth)
{
    db::Database b;
    test::abrirAnoGerado(b, pasta_->filePath(u"ano-renomeado.fdb"_s), anoIdaVolta());
    const auto antes = test::resumoTabelasBanco(b);
    const QString pasta = pasta_->filePath(u"dezembro-renomeado"_s);
    const QDir novembro(pasta_->filePath(u"112021"_s));
    for (const QString& tabela : {u"EMPENHO"_s, u"LIQUIDACAO"_s, u"CAIXA"_s}) {
        SCOPED_TRACE(tabela.toStdString());
        copiarDezembroIdaVolta(pasta);
        const QString nome = nomeArquivoIntercambio(u"201001"_s, tabela, u"122021"_s);
        QFile::remove(QDir(pasta).filePath(nome));
        ASSERT_TRUE(QFile::copy(novembro.filePath(nomeArquivoIntercambio(u"201001"_s, tabela, u"112021"_s)),
                                QDir(pasta).filePath(nome)));
        const auto r = importarMesIdaVolta(b, u"122021"_s, pasta);
        EXPECT_EQ(r.resultado, ResultadoImportacao::LeitorFalhou) << r.log.join(u'\n').toStdString();
        EXPECT_TRUE(r.log.contains(
            u"Arquivo %1, linha 1: campo MMAA \"112021\" não é a competência importada (122021)"_s.arg(nome)))
            << r.log.join(u'\n').toStdString();
        EXPECT_FALSE(r.mensagens.contains(kEmpenhosComMesmaNumeracao)) << r.mensagens.join(u'|').toStdString();
        EXPECT_TRUE(test::resumoTabelasBanco(b) == antes);
    }
}

// December's commitments file of another year renamed into December's set:
// the month is December's, the year is not. Its rows are refused by their
// line and their month and year, before their numbers, which the year
// holds already (a year numbers its commitments from 1 as the year before
// did: November's rows, relabelled, stand for them), and no table changes.
TEST_F(IdaVoltaIntercambio, AnotherYearsFileOfTheSameMonthIsRefusedNamingItsLineAndMonth)
{
    db::Database b;
    test::abrirAnoGerado(b, pasta_->filePath(u"ano-outro-ano.fdb"_s), anoIdaVolta());
    const auto antes = test::resumoTabelasBanco(b);
    const QString pasta = pasta_->filePath(u"dezembro-outro-ano"_s);
    const TabelaIntercambio& t = tabelaIntercambio(u"EMPENHO");
    const QString nome = nomeArquivoIntercambio(u"201001"_s, u"EMPENHO"_s, u"122021"_s);
    auto linhas = test::camposArquivoIntercambioTeste(
        QDir(pasta_->filePath(u"112021"_s)).filePath(nomeArquivoIntercambio(u"201001"_s, u"EMPENHO"_s, u"112021"_s)),
        t);
    ASSERT_FALSE(linhas.empty());
    for (const QString& mmaa : {u"122020"_s, u"122022"_s}) {
        SCOPED_TRACE(mmaa.toStdString());
        copiarDezembroIdaVolta(pasta);
        for (QStringList& campos : linhas)
            campos[test::campoIntercambioTeste(t, "MMAA")] = mmaa;
        test::gravarCamposIntercambioTeste(QDir(pasta).filePath(nome), linhas);
        const auto r = importarMesIdaVolta(b, u"122021"_s, pasta);
        EXPECT_EQ(r.resultado, ResultadoImportacao::LeitorFalhou) << r.log.join(u'\n').toStdString();
        EXPECT_TRUE(r.log.contains(
            u"Arquivo %1, linha 1: campo MMAA \"%2\" não é a competência importada (122021)"_s.arg(nome, mmaa)))
            << r.log.join(u'\n').toStdString();
        EXPECT_FALSE(r.mensagens.contains(kEmpenhosComMesmaNumeracao)) << r.mensagens.join(u'|').toStdString();
        EXPECT_TRUE(test::resumoTabelasBanco(b) == antes);
    }
}

// The year with January alone (February to December deleted, the latest
// first, as the import deletes them): January can be imported again.
void abrirAnoSoJaneiroIdaVolta(db::Database& b, const QString& caminho)
{
    test::abrirAnoGerado(b, caminho, anoIdaVolta());
    b.atomically([&](db::Transaction& t) {
        for (int mes = 12; mes >= 2; --mes)
            excluirDadosCompetencia(b, t, competenciaIdaVolta(mes));
    });
}

// The units each withholding account serves, as "account unit" lines.
QStringList retencoesIdaVolta(db::Database& b)
{
    QStringList r;
    db::Query q(b);
    q.setSql(u"select PCONTAS, UND_GESTORA from TBRETENCAO_UG order by PCONTAS, UND_GESTORA"_s);
    q.forEachRow([&r](std::vector<db::Value>& v) { r << v[0].asString() + u' ' + v[1].asString().trimmed(); });
    return r;
}

// January's set as exported, one file emptied, cut or changed after the
// export per case: the set contradicts the record its export wrote and is
// refused before anything is deleted, naming the file; no table changes. A
// set without the record (an older version's) whose accounts went missing is
// refused by the first row that names one, naming the file and the line.
// Then the set as exported, its truly empty files included, imports, and
// every unit's withholding accounts are still there; the deletion alone
// keeps them too.
TEST_F(IdaVoltaIntercambio, SetsWhoseFilesContradictEachOtherAreRefusedBeforeTheDeletion)
{
    db::Database b;
    abrirAnoSoJaneiroIdaVolta(b, pasta_->filePath(u"ano-conjunto-contraditorio.fdb"_s));
    const QStringList retencoes = retencoesIdaVolta(b);
    QSet<QString> unidades;
    for (const QString& r : retencoes)
        unidades << r.section(u' ', 1);
    ASSERT_GE(unidades.size(), 2) << retencoes.join(u'\n').toStdString();
    // January's participants hold their contracts as the year keeps them (a
    // second one, another value), not the contract 1 their file stands for.
    const QString deJaneiro = u"exists (select 1 from TBLICITACAO l where l.MMAA = '012021' and l.NUMERO = "
                              u"c.LICITACAO and l.TIPOLICI = c.TIPOLICI and l.UND_GESTORA = c.UND_GESTORA)"_s;
    ASSERT_GT(b.value(u"select count(*) from TBCONTRATO c where "_s + deJaneiro).asInteger(), 0)
        << "janeiro sem contrato de licitação";
    b.execute(u"insert into TBCONTRATO (NUMERO, LICITACAO, TIPOLICI, FORNECEDOR, UND_GESTORA, VALOR, DATA, OPERADOR, "
              u"DATACAD) select '2', LICITACAO, TIPOLICI, FORNECEDOR, UND_GESTORA, 10, DATA, OPERADOR, DATACAD "
              u"from TBCONTRATO c where "_s +
              deJaneiro);
    b.execute(u"update TBCONTRATO c set VALOR = VALOR + 1 where NUMERO = '1' and "_s + deJaneiro);
    const auto contratos = [&b] {
        QStringList r;
        db::Query q(b);
        q.setSql(u"select * from TBCONTRATO order by LICITACAO, TIPOLICI, UND_GESTORA, FORNECEDOR, NUMERO"_s);
        q.open();
        for (const auto& linha : q.rows()) {
            QStringList campos;
            for (const db::Value& v : linha)
                campos << v.asString();
            r << campos.join(u'|');
        }
        return r;
    };
    const QStringList contratosAntes = contratos();
    const auto antes = test::resumoTabelasBanco(b);
    // January's rows carry columns no record of the set has (the work's and
    // the chart's ledger links, the restos a pagar's CO): the year holds
    // them, and they are kept through the import too.
    const std::map<QString, QStringList>& fora = foraIdaVolta();
    const auto linhasAntes = linhasCompletasIdaVolta(b, fora);
    const QString comp = u"012021"_s;
    const QString pasta = pasta_->filePath(u"janeiro-contraditorio"_s);
    const auto nome = [&](const QString& tabela) { return nomeArquivoIntercambio(u"201001"_s, tabela, comp); };
    const QDir origem(pasta_->filePath(comp));
    const auto exportado = [&](const QString& tabela) {
        return test::bytesArquivoIntercambioTeste(origem.filePath(nome(tabela)));
    };
    // What the record says of a file, counted here from the file as
    // exported, and what happened to it.
    const auto contagem = [&](const QString& tabela, const QByteArray& agora, const QString& como) {
        const QByteArray antes = exportado(tabela);
        return u"tem %1 linha(s) em %2 bytes, e a exportação gravou %3 linha(s) em %4 bytes: %5"_s
            .arg(agora.count('\n'))
            .arg(agora.size())
            .arg(antes.count('\n'))
            .arg(antes.size())
            .arg(como);
    };
    const auto esvaziado = [&](const QString& tabela) {
        return contagem(tabela, {}, u"o arquivo foi esvaziado depois da exportação"_s);
    };
    for (const QString& t : {u"PCONTAS"_s, u"LIQUIDACAO"_s, u"CAIXA"_s, u"EMPENHO"_s})
        ASSERT_FALSE(exportado(t).isEmpty()) << "janeiro sem linhas em " << t.toStdString();

    // A withholding account and a bank account with fontes, of January's chart.
    const qint64 retencao = b.value(u"select min(PCONTAS) from TBRETENCAO_UG"_s).asInteger();
    const qint64 bancoComFonte = b.value(u"select min(PCONTAS) from TBTPPAGO"_s).asInteger();
    const auto semConta = [](qint64 conta) {
        return [conta](const QByteArray& x) {
            QByteArray r;
            for (const QByteArray& l : x.split('\n'))
                if (!l.isEmpty() && !l.startsWith(QByteArray::number(conta).rightJustified(5, '0') + '|'))
                    r += l + '\n';
            return r;
        };
    };
    QStringList unidadesRetencao;
    for (const QString& r : retencoes)
        if (r.section(u' ', 0, 0).toLongLong() == retencao)
            unidadesRetencao << r.section(u' ', 1);

    const QByteArray caixa = exportado(u"CAIXA"_s);
    QByteArray caixaTrocada = caixa;
    caixaTrocada[caixaTrocada.indexOf(',') - 1] = caixaTrocada[caixaTrocada.indexOf(',') - 1] == '1' ? '2' : '1';
    const QByteArray empenhoCortado = exportado(u"EMPENHO"_s).left(exportado(u"EMPENHO"_s).size() / 2);
    const QByteArray caixaDobrada = caixa + caixa.left(caixa.indexOf('\n') + 1);
    // The record's CAIXA line with one line more than the file has.
    QByteArray registroContaMais = exportado(kArquivoConferencia);
    {
        const QByteArray linhaCaixa = nome(u"CAIXA"_s).toLatin1() + '|' + QByteArray::number(caixa.count('\n')) + '|';
        const qsizetype pos = registroContaMais.indexOf(linhaCaixa);
        EXPECT_GE(pos, 0);
        registroContaMais.replace(pos, linhaCaixa.size(),
                                  nome(u"CAIXA"_s).toLatin1() + '|' + QByteArray::number(caixa.count('\n') + 1) + '|');
    }
    QByteArray registroSemFim = exportado(kArquivoConferencia);
    registroSemFim.truncate(registroSemFim.lastIndexOf("FIM|"));
    QByteArray caixaLf = caixa;
    caixaLf.replace("\r\n", "\n");
    // CAIXA written again in UTF-16 (little-endian, with its mark), as an
    // editor saves "Unicode".
    QByteArray caixaUtf16("\xff\xfe", 2);
    for (const QChar c : textoWindows1252(caixa)) {
        caixaUtf16 += static_cast<char>(c.unicode() & 0xff);
        caixaUtf16 += static_cast<char>(c.unicode() >> 8);
    }

    struct Caso {
        const char* nome;
        QString tabela;
        bool comRegistro;
        std::function<QByteArray(const QByteArray&)> estragar; // null removes the file
        ResultadoImportacao esperado;
        QString motivo;       // in the line that names the file
        QString arquivo = {}; // the file named, when not the one spoiled
    };
    const std::vector<Caso> casos = {
        {"PCONTAS emptied", u"PCONTAS"_s, true, [](const QByteArray&) { return QByteArray(); },
         ResultadoImportacao::ArquivosRecusados, u": "_s + esvaziado(u"PCONTAS"_s)},
        {"LIQUIDACAO emptied", u"LIQUIDACAO"_s, true, [](const QByteArray&) { return QByteArray(); },
         ResultadoImportacao::ArquivosRecusados, u": "_s + esvaziado(u"LIQUIDACAO"_s)},
        {"CAIXA emptied", u"CAIXA"_s, true, [](const QByteArray&) { return QByteArray(); },
         ResultadoImportacao::ArquivosRecusados, u": "_s + esvaziado(u"CAIXA"_s)},
        {"EMPENHO cut in the middle of a line", u"EMPENHO"_s, true, [&](const QByteArray&) { return empenhoCortado; },
         ResultadoImportacao::ArquivosRecusados,
         u": "_s + contagem(u"EMPENHO"_s, empenhoCortado, u"o arquivo foi cortado depois da exportação"_s)},
        {"a line of CAIXA doubled", u"CAIXA"_s, true, [&](const QByteArray&) { return caixaDobrada; },
         ResultadoImportacao::ArquivosRecusados,
         u": "_s +
             contagem(u"CAIXA"_s, caixaDobrada, u"foram acrescentadas 1 linha(s) ao arquivo depois da exportação"_s)},
        {"the record counting one line more for an untouched CAIXA", kArquivoConferencia, true,
         [&](const QByteArray&) { return registroContaMais; }, ResultadoImportacao::ArquivosRecusados,
         u": tem %1 linha(s) em %2 bytes, o conteúdo que a exportação gravou, e o registro da exportação conta %3 "
         u"linha(s) em %2 bytes: a contagem do registro foi alterada depois da exportação"_s.arg(caixa.count('\n'))
             .arg(caixa.size())
             .arg(caixa.count('\n') + 1),
         nome(u"CAIXA"_s)},
        {"a digit of CAIXA changed", u"CAIXA"_s, true, [&](const QByteArray&) { return caixaTrocada; },
         ResultadoImportacao::ArquivosRecusados,
         u": o conteúdo difere do que a exportação gravou (mesmo tamanho, outros bytes): o arquivo foi alterado ou "
         u"danificado depois da exportação"_s},
        {"CAIXA with its line breaks converted from CRLF to LF", u"CAIXA"_s, true,
         [&](const QByteArray&) { return caixaLf; }, ResultadoImportacao::ArquivosRecusados,
         u": "_s + contagem(u"CAIXA"_s, caixaLf,
                            u"as quebras de linha foram convertidas de CRLF (Windows) para LF depois da exportação; as "
                            u"linhas são as que a exportação gravou, mas o arquivo não é o mesmo: copie-o de novo sem "
                            u"conversão"_s)},
        {"CAIXA written again in UTF-16", u"CAIXA"_s, true, [&](const QByteArray&) { return caixaUtf16; },
         ResultadoImportacao::ArquivosRecusados, u": "_s + kArquivoEmUtf16},
        {"no record, CAIXA written again in UTF-16", u"CAIXA"_s, false, [&](const QByteArray&) { return caixaUtf16; },
         ResultadoImportacao::ArquivosRecusados, u": "_s + kArquivoEmUtf16},
        {"GRUPOFOLHA missing", u"GRUPOFOLHA"_s, true, nullptr, ResultadoImportacao::ArquivosRecusados,
         u": arquivo ausente"_s},
        {"the record cut before its last line", kArquivoConferencia, true,
         [&](const QByteArray&) { return registroSemFim; }, ResultadoImportacao::ArquivosRecusados,
         u": o registro termina sem a linha FIM: foi cortado depois da exportação"_s},
        {"no record, PCONTAS emptied", u"PCONTAS"_s, false, [](const QByteArray&) { return QByteArray(); },
         ResultadoImportacao::LeitorFalhou,
         u": a conta %1, retenção das unidades gestoras %2, não veio neste arquivo"_s.arg(
             QString::number(retencao).rightJustified(5, u'0'), unidadesRetencao.join(u", "))},
        {"no record, a bank account left out of PCONTAS", u"PCONTAS"_s, false, semConta(bancoComFonte),
         ResultadoImportacao::LeitorFalhou,
         u": a linha se refere a PCONTAS = %1, que não existe em TBPCONTAS nem veio nos arquivos (chave "
         u"FK_TBTPPAGO_TBPCONTAS)"_s.arg(bancoComFonte),
         nome(u"FONTE_CONTA"_s)},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        copiarMesIdaVolta(pasta, comp, c.comRegistro);
        const QString caminho = QDir(pasta).filePath(nome(c.tabela));
        if (c.estragar)
            test::gravarArquivoIntercambioTeste(caminho, c.estragar(exportado(c.tabela)));
        else
            ASSERT_TRUE(QFile::remove(caminho));
        const auto r = importarMesIdaVolta(b, comp, pasta);
        EXPECT_EQ(r.resultado, c.esperado) << r.log.join(u'\n').toStdString();
        // The file and, for a row, its line; then why.
        const QString arquivo = u"Arquivo "_s + (c.arquivo.isEmpty() ? nome(c.tabela) : c.arquivo);
        const bool achado = std::any_of(r.log.begin(), r.log.end(), [&](const QString& l) {
            return l.startsWith(arquivo) && l.contains(c.motivo);
        });
        EXPECT_TRUE(achado) << arquivo.toStdString() << c.motivo.toStdString() << "\n"
                            << r.log.join(u'\n').toStdString();
        if (c.esperado == ResultadoImportacao::ArquivosRecusados)
            EXPECT_TRUE(r.log.contains(c.comRegistro ? kArquivosDivergentes : kLinhaImportacaoDanificada))
                << r.log.join(u'\n').toStdString();
        EXPECT_TRUE(test::resumoTabelasBanco(b) == antes);
    }

    // The deletion alone keeps the units of the withholding accounts, and
    // the competência's accounts, which their reader matches in place.
    const qint64 contasDoMes =
        b.value(u"select count(*) from TBPCONTAS where MMAA = :c"_s, {{u"c"_s, comp}}).asInteger();
    EXPECT_THROW(b.atomically([&](db::Transaction& t) {
        excluirDadosCompetencia(b, t, comp);
        db::Query q(b, &t);
        q.setSql(u"select count(*) from TBPCONTAS where MMAA = :c"_s);
        q.bind(u"c"_s, comp);
        q.open();
        EXPECT_EQ(q.field(0).asInteger(), contasDoMes);
        q.close();
        q.setSql(u"select count(*) from TBRETENCAO_UG"_s);
        q.open();
        EXPECT_EQ(q.field(0).asInteger(), retencoes.size());
        throw std::runtime_error("desfazer");
    }),
                 std::runtime_error);

    // The set as exported, with files of no line, comes back whole.
    int vazios = 0;
    for (const QString& n : origem.entryList(QDir::Files))
        vazios += QFileInfo(origem.filePath(n)).size() == 0 ? 1 : 0;
    ASSERT_GT(vazios, 0);
    const auto r = importarMesIdaVolta(b, comp);
    ASSERT_EQ(r.resultado, ResultadoImportacao::Concluida) << r.log.join(u'\n').toStdString();
    EXPECT_EQ(retencoesIdaVolta(b), retencoes);
    EXPECT_EQ(contratos().join(u'\n').toStdString(), contratosAntes.join(u'\n').toStdString());
    const auto depois = linhasCompletasIdaVolta(b, fora);
    for (const auto& [tabela, linhas] : linhasAntes) {
        QStringList perdidas, novas;
        const QStringList& voltaram = depois.at(tabela);
        std::set_difference(linhas.begin(), linhas.end(), voltaram.begin(), voltaram.end(),
                            std::back_inserter(perdidas));
        std::set_difference(voltaram.begin(), voltaram.end(), linhas.begin(), linhas.end(), std::back_inserter(novas));
        EXPECT_TRUE(perdidas.isEmpty() && novas.isEmpty())
            << tabela.toStdString() << "\nantes:  " << perdidas.mid(0, 3).join(u"\n        ").toStdString()
            << "\ndepois: " << novas.mid(0, 3).join(u"\n        ").toStdString();
    }
}

// January's set with one file changed after the export per case, with or
// without the record of the export: the refusal says what happened to the
// file (the byte-order mark of UTF-8 put before it, and the encoding of the
// text after it; another month's file under this one's name; its last line
// cut), before anything is deleted; a file that lacks only the line end of
// its last line holds every line whole and is imported. The links file is
// held to the record like the others.
TEST_F(IdaVoltaIntercambio, FilesChangedAfterTheExportAreDescribedByWhatHappenedToThem)
{
    db::Database b;
    abrirAnoSoJaneiroIdaVolta(b, pasta_->filePath(u"ano-descricoes.fdb"_s));
    const QString comp = u"012021"_s;
    const QString pasta = pasta_->filePath(u"janeiro-descricoes"_s);
    const auto nome = [&](const QString& tabela) { return nomeArquivoIntercambio(u"201001"_s, tabela, comp); };
    const auto exportado = [&](const QString& tabela, const QString& mes = u"012021"_s) {
        return test::bytesArquivoIntercambioTeste(
            QDir(pasta_->filePath(mes)).filePath(nomeArquivoIntercambio(u"201001"_s, tabela, mes)));
    };
    const QByteArray caixa = exportado(u"CAIXA"_s);
    const QByteArray fevereiro = exportado(u"CAIXA"_s, u"022021"_s);
    ASSERT_FALSE(caixa.isEmpty());
    ASSERT_FALSE(fevereiro.isEmpty());
    const auto acentos = [](const QByteArray& x) {
        return std::any_of(x.begin(), x.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    };
    ASSERT_TRUE(acentos(caixa)) << "o caixa de janeiro sem acentos";
    // The cash rows as an editor saves them in UTF-8; a file of the month
    // without accents.
    const QByteArray emUtf8 = textoWindows1252(caixa).toUtf8();
    QString semAcentos;
    for (const char16_t* t : {u"ESTORNOEMP", u"LIQUIDACAO", u"ESTORNOLIQUIDACAO", u"EMPENHO", u"RESTOSAPG"})
        if (const QByteArray x = exportado(QString::fromUtf16(t)); !x.isEmpty() && !acentos(x)) {
            semAcentos = QString::fromUtf16(t);
            break;
        }
    ASSERT_FALSE(semAcentos.isEmpty()) << "janeiro sem um arquivo de movimentos sem acentos";
    const QByteArray bom("\xef\xbb\xbf");
    const QString marca =
        u"o arquivo começa com a marca de ordem de bytes do UTF-8 (BOM: os bytes EF BB BF), e o texto depois dela está "
        u"em "_s;
    const QString deFevereiro =
        u"as %1 linha(s) do arquivo são da competência 02/2021, e nenhuma da competência importada (01/2021): é o "
        u"arquivo de outra competência, copiado ou renomeado com o nome deste"_s.arg(fevereiro.count('\n'));
    QByteArray vinculos = exportado(kArquivoVinculos);
    ASSERT_TRUE(vinculos.contains("|2020|")) << vinculos.toStdString();

    struct Caso {
        const char* nome;
        QString tabela;
        bool comRegistro;
        QByteArray bytes;
        ResultadoImportacao esperado;
        QString motivo = {}; // in the line that names the file
        QString titulo = {}; // the heading over it, without the record
        int linha = 0;       // the line the file's line names
    };
    const std::vector<Caso> casos = {
        {"sem registro: o caixa com acentos em Windows-1252, a marca BOM do UTF-8 na frente", u"CAIXA"_s, false,
         bom + caixa, ResultadoImportacao::ArquivosRecusados,
         marca +
             u"Windows-1252, como a exportação grava (a marca foi posta antes dele); os arquivos de intercâmbio são "
             u"gravados em Windows-1252, sem marca"_s,
         kLinhaImportacaoDanificada, 1},
        {"sem registro: um arquivo sem acentos, a marca BOM na frente", semAcentos, false, bom + exportado(semAcentos),
         ResultadoImportacao::ArquivosRecusados, marca + u"ASCII, sem acentos;"_s, kLinhaImportacaoDanificada, 1},
        {"sem registro: o caixa gravado em UTF-8 com a marca BOM", u"CAIXA"_s, false, bom + emUtf8,
         ResultadoImportacao::ArquivosRecusados, marca + u"UTF-8;"_s, kLinhaImportacaoDanificada, 1},
        {"com registro: a marca BOM posta antes do caixa exportado", u"CAIXA"_s, true, bom + caixa,
         ResultadoImportacao::ArquivosRecusados,
         u"a marca de ordem de bytes do UTF-8 (BOM: os bytes EF BB BF) foi posta no início do arquivo depois da "
         u"exportação; o resto é o que a exportação gravou"_s},
        {"com registro: o caixa sem a quebra de linha da última linha", u"CAIXA"_s, true, caixa.chopped(2),
         ResultadoImportacao::Concluida},
        {"com registro: o caixa sem o LF da última linha, com o seu CR", u"CAIXA"_s, true, caixa.chopped(1),
         ResultadoImportacao::Concluida},
        {"com registro: o caixa sem a quebra nem o último caractere da última linha", u"CAIXA"_s, true,
         caixa.chopped(3), ResultadoImportacao::ArquivosRecusados, u"o arquivo foi cortado depois da exportação"_s},
        {"com registro: o caixa de fevereiro com o nome do de janeiro", u"CAIXA"_s, true, fevereiro,
         ResultadoImportacao::ArquivosRecusados, deFevereiro},
        // Without the record, the reader names the first line of another
        // month.
        {"sem registro: o caixa de fevereiro com o nome do de janeiro",
         u"CAIXA"_s,
         false,
         fevereiro,
         ResultadoImportacao::LeitorFalhou,
         u"campo MMAA \"022021\" não é a competência importada (012021)"_s,
         {},
         1},
        // One line of the month left among another's: a file changed, not
        // another month's file.
        {"com registro: o caixa de fevereiro com uma linha do de janeiro", u"CAIXA"_s, true,
         caixa.left(caixa.indexOf('\n') + 1) + fevereiro, ResultadoImportacao::ArquivosRecusados,
         u"depois da exportação"_s},
        {"com registro: o arquivo de vínculos alterado depois da exportação", kArquivoVinculos, true,
         QByteArray(vinculos).replace("|2020|", "|2019|"), ResultadoImportacao::ArquivosRecusados,
         u"o conteúdo difere do que a exportação gravou"_s},
        {"sem registro: o arquivo de vínculos com uma linha danificada", kArquivoVinculos, false,
         vinculos + "ANO_RP|00610|20|\r\n", ResultadoImportacao::ArquivosRecusados,
         u"linha %1: linha ANO_RP danificada (ANO_RP|conta|ano|)"_s.arg(vinculos.count('\n') + 1),
         kLinhaImportacaoDanificada},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        copiarMesIdaVolta(pasta, comp, c.comRegistro);
        test::gravarArquivoIntercambioTeste(QDir(pasta).filePath(nome(c.tabela)), c.bytes);
        const auto antes = test::resumoTabelasBanco(b);
        const auto r = importarMesIdaVolta(b, comp, pasta);
        ASSERT_EQ(r.resultado, c.esperado) << r.log.join(u'\n').toStdString();
        for (const char* antigo : {"não é um número", "texto em UTF-8"})
            EXPECT_TRUE(r.log.filter(QString::fromUtf8(antigo)).isEmpty()) << r.log.join(u'\n').toStdString();
        if (!c.motivo.contains(u"outra competência"_s))
            EXPECT_TRUE(r.log.filter(u"outra competência"_s).isEmpty()) << r.log.join(u'\n').toStdString();
        if (c.esperado == ResultadoImportacao::Concluida) {
            EXPECT_EQ(b.value(u"select count(*) from TBCAIXA where MMAA = :c"_s, {{u"c"_s, comp}}).asInteger(),
                      caixa.count('\n'));
            continue;
        }
        // The file and, for a row, its line; then what happened to it.
        const QString onde = u"Arquivo "_s + nome(c.tabela) + (c.linha ? u", linha %1: "_s.arg(c.linha) : u": "_s);
        EXPECT_EQ(r.log.filter(onde).size(), 1) << onde.toStdString() << "\n" << r.log.join(u'\n').toStdString();
        EXPECT_TRUE(std::any_of(r.log.begin(), r.log.end(),
                                [&](const QString& l) { return l.startsWith(onde) && l.contains(c.motivo); }))
            << c.motivo.toStdString() << "\n"
            << r.log.join(u'\n').toStdString();
        if (c.esperado == ResultadoImportacao::ArquivosRecusados)
            EXPECT_TRUE(r.log.contains(c.comRegistro ? kArquivosDivergentes : c.titulo))
                << r.log.join(u'\n').toStdString();
        EXPECT_TRUE(test::resumoTabelasBanco(b) == antes);
    }
}

// An export of December killed (SIGKILL, in a process of its own) after its
// nineteenth rename leaves the folder mixing two exports: the import refuses
// it before anything is deleted, saying what happened and what to do; once
// December is exported again the import completes.
TEST_F(IdaVoltaIntercambio, AFolderWhoseExportWasCutIsRefusedUntilItIsExportedAgain)
{
    db::Database b;
    const QString caminho = pasta_->filePath(u"ano-exportacao-cortada.fdb"_s);
    test::abrirAnoGerado(b, caminho, anoIdaVolta());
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

    const auto antes = test::resumoTabelasBanco(b);
    auto r = importarMesIdaVolta(b, u"122021"_s, pasta);
    EXPECT_EQ(r.resultado, ResultadoImportacao::ArquivosRecusados);
    const QString motivo = kMsgPastaIntercambioInterrompida.arg(QDir::toNativeSeparators(pasta));
    EXPECT_EQ(r.mensagens, QStringList{motivo});
    EXPECT_EQ(r.log, QStringList{motivo});
    EXPECT_TRUE(test::resumoTabelasBanco(b) == antes);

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
// amount stored as written (a comma, "-" first, at most two decimals, up to
// what its NUMERIC(15,2) column holds), or the run refused naming the file,
// the line and why.
TEST_F(IdaVoltaIntercambio, AmountsAreStoredExactlyAsWrittenOrRefusedWithTheirLine)
{
    db::Database b;
    test::abrirAnoGerado(b, pasta_->filePath(u"ano-valores.fdb"_s), anoIdaVolta());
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
        {"9999999999999,99", 999999999999999},
        {"-9999999999999,99", -999999999999999},
        {"10000000000000,00", {}, u"passa do maior valor que a coluna guarda (9.999.999.999.999,99)"_s},
        {"922337203685477,58", {}, u"passa do maior valor que a coluna guarda (9.999.999.999.999,99)"_s},
        {"922337203685477,59", {}, u"passa do maior valor aceito (922337203685477,58)"_s},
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
            ASSERT_EQ(r.resultado, ResultadoImportacao::ConcluidaSemConferencia) << r.log.join(u'\n').toStdString();
            const db::Value v = b.value(u"select VALOR from TBRECIBO where CPFCNPJ = '12345678000195'"_s);
            EXPECT_EQ(v.asCurrency().raw(), Currency::fromCents(*c.centavos).raw());
            continue;
        }
        EXPECT_EQ(r.resultado, ResultadoImportacao::LeitorFalhou);
        EXPECT_TRUE(r.log.contains(u"Arquivo %1, linha 1: campo VALOR: valor \"%2\" %3"_s.arg(
            QFileInfo(recibo).fileName(), QLatin1StringView(c.texto), c.motivo)))
            << r.log.join(u'\n').toStdString();
    }
}

} // namespace

namespace {

// The fields of the first line of a file of `pasta` for which `escolher`
// answers true changed by `mudar`; false when no line was chosen.
bool mudarLinhaIdaVolta(const QString& pasta, const QString& tabela,
                        const std::function<bool(const QStringList&)>& escolher,
                        const std::function<void(QStringList&)>& mudar)
{
    const QString caminho = QDir(pasta).filePath(nomeArquivoIntercambio(u"201001"_s, tabela, u"122021"_s));
    const TabelaIntercambio& t = tabelaIntercambio(tabela);
    auto linhas = test::camposArquivoIntercambioTeste(caminho, t);
    for (QStringList& campos : linhas)
        if (escolher(campos)) {
            mudar(campos);
            test::gravarCamposIntercambioTeste(caminho, linhas);
            return true;
        }
    return false;
}

QString campoIdaVolta(const QStringList& campos, const QString& tabela, const char* campo)
{
    return campos[test::campoIntercambioTeste(tabelaIntercambio(tabela), campo)];
}

// December over the whole generated year from a set without the record of
// its export. Answered no, the question changes nothing. Each amount no
// window stores, a line repeated, a text past its column: the run is refused
// naming what and where, and no table changes. Answered yes on the set as
// exported, the run ends with each file's deleted and read rows, not with the
// plain success. Then a month with no rows at all, as exported, imports.
TEST_F(IdaVoltaIntercambio, SetWithoutTheRecordIsAskedForAndAmountsNoWindowStoresAreRefused)
{
    db::Database b;
    test::abrirAnoGerado(b, pasta_->filePath(u"ano-sem-registro.fdb"_s), anoIdaVolta());
    const auto antes = test::resumoTabelasBanco(b);
    const QString comp = u"122021"_s;
    const QString pasta = pasta_->filePath(u"dezembro-sem-registro"_s);
    const auto nome = [&](const QString& tabela) { return nomeArquivoIntercambio(u"201001"_s, tabela, comp); };
    const QString registro = nome(kArquivoConferencia);

    // Answered no: nothing is asked for, backed up, deleted or read.
    copiarMesIdaVolta(pasta, comp);
    auto r = importarMesIdaVolta(b, comp, pasta, {}, false);
    EXPECT_EQ(r.resultado, ResultadoImportacao::Cancelada);
    ASSERT_EQ(r.perguntas.size(), 2);
    EXPECT_EQ(r.perguntas[1], kPerguntaSemConferencia.arg(registro));
    EXPECT_TRUE(r.log.isEmpty()) << r.log.join(u'\n').toStdString();
    EXPECT_TRUE(test::resumoTabelasBanco(b) == antes);

    // December's rows, read here: a commitment of December with one
    // liquidation and no annulment nor liquidation reversal, and a payment
    // of a commitment.
    const auto primeira = [&b](const QString& sql) {
        db::Query q(b);
        q.setSql(sql);
        q.open();
        return q.eof() ? std::vector<db::Value>() : q.rows().front();
    };
    const auto empenho = primeira(u"select e.NEMP from TBEMPENHO e where e.MMAA = '122021' and "
                                  u"(select count(*) from TBLIQUIDACAO where EMPENHO = e.NEMP) = 1 and "
                                  u"not exists (select 1 from TBESTORNOEMP where EMPENHO = e.NEMP) and "
                                  u"not exists (select 1 from TBESTORNOLIQ where EMPENHO = e.NEMP) order by e.NEMP"_s);
    const auto pagamento =
        primeira(u"select c.NEMP, c.CODIGO, c.VL_EMP, "
                 u"(select sum(case when TPLANCAMENTO = 1 then VL_EMP else -VL_EMP end) from TBCAIXA "
                 u" where NEMP = c.NEMP and RD = 2 and OE = 1 and TPLANCAMENTO in (1, 2)), "
                 u"(select sum(VALOR) from TBLIQUIDACAO where EMPENHO = c.NEMP) - "
                 u"coalesce((select sum(VALOR) from TBESTORNOLIQ where EMPENHO = c.NEMP), 0) "
                 u"from TBCAIXA c where c.MMAA = '122021' and c.RD = 2 and c.OE = 1 and "
                 u"c.TPLANCAMENTO = 1 and c.NEMP is not null order by c.CODIGO, c.ID"_s);
    ASSERT_FALSE(empenho.empty()) << "dezembro sem empenho de uma liquidação";
    ASSERT_FALSE(pagamento.empty()) << "dezembro sem pagamento de empenho";
    const qint64 nemp = empenho[0].asInteger();
    const qint64 nempPago = pagamento[0].asInteger();
    const auto doEmpenho = [](qint64 n, const char* campo, const QString& tabela) {
        return [=](const QStringList& c) { return campoIdaVolta(c, tabela, campo).toLongLong() == n; };
    };
    const auto doPagamento = [&](const QStringList& c) {
        return campoIdaVolta(c, u"CAIXA"_s, "CODIGO").toLongLong() == pagamento[1].asInteger() &&
               campoIdaVolta(c, u"CAIXA"_s, "NEMP").toLongLong() == nempPago &&
               campoIdaVolta(c, u"CAIXA"_s, "RD") == u"2" && campoIdaVolta(c, u"CAIXA"_s, "OE") == u"1";
    };
    const auto primeiraLinha = [](const QStringList&) { return true; };
    // A cash row of a kind that names no commitment: its line in the file
    // (1 for the first) and its amount set to `valor`.
    const auto caixaDoTipo = [&](const char* rd, const char* oe, const QString& valor) {
        const auto escolher = [=](const QStringList& c) {
            return campoIdaVolta(c, u"CAIXA"_s, "RD") == QLatin1StringView(rd) &&
                   campoIdaVolta(c, u"CAIXA"_s, "OE") == QLatin1StringView(oe) &&
                   campoIdaVolta(c, u"CAIXA"_s, "NEMP").isEmpty() && campoIdaVolta(c, u"CAIXA"_s, "NEMP_RP").isEmpty();
        };
        const auto linhas =
            test::camposArquivoIntercambioTeste(QDir(pasta).filePath(nome(u"CAIXA"_s)), tabelaIntercambio(u"CAIXA"));
        const auto it = std::find_if(linhas.begin(), linhas.end(), escolher);
        EXPECT_NE(it, linhas.end()) << "dezembro sem linha de caixa RD " << rd << " OE " << oe;
        EXPECT_TRUE(mudarLinhaIdaVolta(pasta, u"CAIXA"_s, escolher, [&](QStringList& c) {
            c[test::campoIntercambioTeste(tabelaIntercambio(u"CAIXA"), "VALOR")] = valor;
        }));
        return u"Arquivo %1, linha %2: "_s.arg(nome(u"CAIXA"_s)).arg(std::distance(linhas.begin(), it) + 1);
    };
    // December's payment of a commitment that has no other payment nor
    // reversal in the year, and its line in the file.
    const auto pagamentoUnico =
        primeira(u"select c.NEMP, c.CODIGO, c.VL_EMP from TBCAIXA c where c.MMAA = '122021' and c.RD = 2 and "
                 u"c.OE = 1 and c.TPLANCAMENTO = 1 and c.NEMP is not null and (select count(*) from TBCAIXA x "
                 u"where x.NEMP = c.NEMP and x.RD = 2 and x.OE = 1) = 1 order by c.CODIGO, c.ID"_s);
    ASSERT_FALSE(pagamentoUnico.empty()) << "dezembro sem pagamento único de um empenho";
    const auto doPagamentoUnico = [&](const QStringList& c) {
        return campoIdaVolta(c, u"CAIXA"_s, "CODIGO").toLongLong() == pagamentoUnico[1].asInteger() &&
               campoIdaVolta(c, u"CAIXA"_s, "NEMP").toLongLong() == pagamentoUnico[0].asInteger() &&
               campoIdaVolta(c, u"CAIXA"_s, "RD") == u"2" && campoIdaVolta(c, u"CAIXA"_s, "OE") == u"1";
    };
    const auto campo = [](const QString& tabela, const char* nomeCampo, const QString& valor) {
        return [=](QStringList& c) { c[test::campoIntercambioTeste(tabelaIntercambio(tabela), nomeCampo)] = valor; };
    };
    // A line repeated at the end of its file.
    const auto repetirPrimeira = [&](const QString& tabela) {
        const QString caminho = QDir(pasta).filePath(nome(tabela));
        const QByteArray bytes = test::bytesArquivoIntercambioTeste(caminho);
        test::gravarArquivoIntercambioTeste(caminho, bytes + bytes.left(bytes.indexOf('\n') + 1));
        return u"Arquivo %1, linha %2: a linha repete a linha 1 do arquivo"_s.arg(nome(tabela))
            .arg(bytes.count('\n') + 1);
    };
    const QString longo(121, u'x');

    struct Caso {
        const char* nome;
        std::function<QString()> estragar; // answers the line the log must show
        ResultadoImportacao esperado;
    };
    const std::vector<Caso> casos = {
        {"negative commitment",
         [&] {
             EXPECT_TRUE(
                 mudarLinhaIdaVolta(pasta, u"EMPENHO"_s, primeiraLinha, campo(u"EMPENHO"_s, "VALOR", u"-1945,72"_s)));
             return u"Arquivo %1, linha 1: campo VALOR = \"-1945,72\": O valor do empenho deve ser maior que R$ "
                    u"0,00 (zero)."_s.arg(nome(u"EMPENHO"_s));
         },
         ResultadoImportacao::ArquivosRecusados},
        {"negative liquidation",
         [&] {
             EXPECT_TRUE(mudarLinhaIdaVolta(pasta, u"LIQUIDACAO"_s, primeiraLinha,
                                            campo(u"LIQUIDACAO"_s, "VALOR", u"-10,00"_s)));
             return u"Arquivo %1, linha 1: campo VALOR = \"-10,00\": Informações Inválidas para Gravação! Campo: "
                    u"Valor Liquidado"_s.arg(nome(u"LIQUIDACAO"_s));
         },
         ResultadoImportacao::ArquivosRecusados},
        {"negative payment",
         [&] {
             EXPECT_TRUE(mudarLinhaIdaVolta(pasta, u"CAIXA"_s, doPagamento, campo(u"CAIXA"_s, "VL_EMP", u"-10,00"_s)));
             return u"campo VL_EMP: valor -10,00 negativo, e nenhuma janela grava valor negativo de pagamento"_s;
         },
         ResultadoImportacao::LeitorFalhou},
        {"a liquidation of 999.999,00 on a commitment of 1.945,72",
         [&] {
             EXPECT_TRUE(mudarLinhaIdaVolta(pasta, u"EMPENHO"_s, doEmpenho(nemp, "NEMP", u"EMPENHO"_s),
                                            campo(u"EMPENHO"_s, "VALOR", u"1945,72"_s)));
             // The appropriation's free balance the commitment window would have seen for it.
             EXPECT_TRUE(mudarLinhaIdaVolta(pasta, u"EMPENHO"_s, doEmpenho(nemp, "NEMP", u"EMPENHO"_s),
                                            campo(u"EMPENHO"_s, "VL_SDFICHA", u"1945,72"_s)));
             EXPECT_TRUE(mudarLinhaIdaVolta(pasta, u"LIQUIDACAO"_s, doEmpenho(nemp, "EMPENHO", u"LIQUIDACAO"_s),
                                            campo(u"LIQUIDACAO"_s, "VALOR", u"999999,00"_s)));
             return u"o empenho %1 fica com 999.999,00 liquidado (descontados os estornos), mais que os 1.945,72 "
                    u"empenhados menos anulados"_s.arg(nemp);
         },
         ResultadoImportacao::SaldosRecusados},
        {"a payment of 9.999.999,00 above its liquidations",
         [&] {
             EXPECT_TRUE(
                 mudarLinhaIdaVolta(pasta, u"CAIXA"_s, doPagamento, campo(u"CAIXA"_s, "VL_EMP", u"9999999,00"_s)));
             const Currency pago = pagamento[3].asCurrency() - pagamento[2].asCurrency() + Currency::fromUnits(9999999);
             return u"o empenho %1 fica com %2 pago (descontados os estornos), mais que os %3 liquidados"_s
                 .arg(nempPago)
                 .arg(pago.format(), pagamento[4].asCurrency().format());
         },
         ResultadoImportacao::SaldosRecusados},
        {"negative budget receipt",
         [&] {
             return caixaDoTipo("1", "1", u"-391,01"_s) +
                    u"campo VALOR: valor -391,01 negativo, e nenhuma janela grava valor negativo de receita "
                    u"orçamentária"_s;
         },
         ResultadoImportacao::LeitorFalhou},
        {"budget receipt of zero",
         [&] {
             return caixaDoTipo("1", "1", u"0,00"_s) +
                    u"campo VALOR: valor 0,00, e nenhuma janela grava receita orçamentária sem valor"_s;
         },
         ResultadoImportacao::LeitorFalhou},
        {"negative extra-budget expense",
         [&] {
             return caixaDoTipo("2", "2", u"-85,40"_s) +
                    u"campo VALOR: valor -85,40 negativo, e nenhuma janela grava valor negativo de despesa "
                    u"extraorçamentária"_s;
         },
         ResultadoImportacao::LeitorFalhou},
        {"negative transfer",
         [&] {
             return caixaDoTipo("3", "3", u"-1000,00"_s) +
                    u"campo VALOR: valor -1.000,00 negativo, e nenhuma janela grava valor negativo de transferência"_s;
         },
         ResultadoImportacao::LeitorFalhou},
        {"a reversal of a payment a hundred times the payment",
         [&] {
             // A new line: the payment reversed, its amounts times 100.
             const QString caminho = QDir(pasta).filePath(nome(u"CAIXA"_s));
             auto linhas = test::camposArquivoIntercambioTeste(caminho, tabelaIntercambio(u"CAIXA"));
             const auto it = std::find_if(linhas.begin(), linhas.end(), doPagamentoUnico);
             EXPECT_NE(it, linhas.end());
             if (it == linhas.end())
                 return QString();
             QStringList estorno = *it;
             const Currency pago = pagamentoUnico[2].asCurrency();
             const Currency cem = pago * std::int64_t{100};
             campo(u"CAIXA"_s, "CODIGO", u"999999"_s)(estorno);
             campo(u"CAIXA"_s, "TPLANCAMENTO", u"2"_s)(estorno);
             campo(u"CAIXA"_s, "VL_EMP", cem.toPlainString().replace(u'.', u','))(estorno);
             campo(u"CAIXA"_s, "VALOR", cem.toPlainString().replace(u'.', u','))(estorno);
             linhas.push_back(estorno);
             test::gravarCamposIntercambioTeste(caminho, linhas);
             return u"o empenho %1 fica com %2 pago (descontados os estornos): os estornos de pagamento passam dos "
                    u"pagamentos"_s.arg(pagamentoUnico[0].asInteger())
                        .arg((pago - cem).format());
         },
         ResultadoImportacao::SaldosRecusados},
        {"a reversal of a payment whose payment is gone",
         [&] {
             EXPECT_TRUE(
                 mudarLinhaIdaVolta(pasta, u"CAIXA"_s, doPagamentoUnico, campo(u"CAIXA"_s, "TPLANCAMENTO", u"2"_s)));
             return u"o empenho %1 tem um estorno de pagamento de %2 que não se refere a nenhum pagamento dele"_s
                 .arg(pagamentoUnico[0].asInteger())
                 .arg(pagamentoUnico[2].asCurrency().format());
         },
         ResultadoImportacao::SaldosRecusados},
        {"a commitment of 922.337.203.685.477,58",
         [&] {
             EXPECT_TRUE(mudarLinhaIdaVolta(pasta, u"EMPENHO"_s, primeiraLinha,
                                            campo(u"EMPENHO"_s, "VALOR", u"922337203685477,58"_s)));
             return u"Arquivo %1, linha 1: campo VALOR: valor \"922337203685477,58\" passa do maior valor que a "
                    u"coluna guarda (9.999.999.999.999,99)"_s.arg(nome(u"EMPENHO"_s));
         },
         ResultadoImportacao::LeitorFalhou},
        {"a restos a pagar liquidation of 9.999.999,00",
         [&] {
             // A restos a pagar of the year liquidated in December.
             const auto rp = primeira(u"select NEMP, ANO from TBRESTOSAPG order by ANO, NEMP"_s);
             EXPECT_FALSE(rp.empty()) << "nenhum resto a pagar no ano";
             if (rp.empty())
                 return QString();
             const QString linha =
                 u"0000001|99|%1|%2|15/12/2021|9999999,00|15/12/2021|123|1|122021|00000000191|15/12/2021|38||9999999,00"_s
                     .arg(QString::number(rp[0].asInteger()).rightJustified(7, u'0'), rp[1].asString().trimmed());
             const QString caminho = QDir(pasta).filePath(nome(u"LIQUIDACAORP"_s));
             test::gravarArquivoIntercambioTeste(caminho, test::bytesArquivoIntercambioTeste(caminho) +
                                                              bytesWindows1252(linha + u"\r\n"_s));
             return u"os restos a pagar %1 de %2 ficam com saldo não processado de -"_s.arg(rp[0].asInteger())
                 .arg(rp[1].asString().trimmed());
         },
         ResultadoImportacao::SaldosRecusados},
        {"a CAIXA line twice", [&] { return repetirPrimeira(u"CAIXA"_s); }, ResultadoImportacao::ArquivosRecusados},
        {"a LIQUIDACAO line twice", [&] { return repetirPrimeira(u"LIQUIDACAO"_s); },
         ResultadoImportacao::ArquivosRecusados},
        {"a LICITACAO description past its column",
         [&] {
             // December's first procurement, or one of another month brought into it.
             if (!mudarLinhaIdaVolta(pasta, u"LICITACAO"_s, primeiraLinha, campo(u"LICITACAO"_s, "DESCRICAO", longo))) {
                 std::vector<QStringList> linhas;
                 for (int mes = 1; mes <= 11 && linhas.empty(); ++mes)
                     linhas = test::camposArquivoIntercambioTeste(
                         QDir(pasta_->filePath(competenciaIdaVolta(mes)))
                             .filePath(nomeArquivoIntercambio(u"201001"_s, u"LICITACAO", competenciaIdaVolta(mes))),
                         tabelaIntercambio(u"LICITACAO"));
                 EXPECT_FALSE(linhas.empty()) << "nenhuma licitação no ano";
                 if (linhas.empty())
                     return QString();
                 linhas.resize(1);
                 campo(u"LICITACAO"_s, "NUMERO", u"009992021"_s)(linhas[0]);
                 campo(u"LICITACAO"_s, "MMAA", comp)(linhas[0]);
                 campo(u"LICITACAO"_s, "DESCRICAO", longo)(linhas[0]);
                 test::gravarCamposIntercambioTeste(QDir(pasta).filePath(nome(u"LICITACAO"_s)), linhas);
             }
             // The procurement's own rule names the object in the window's words.
             return u"Arquivo %1, linha 1: campo DESCRICAO = \"%2\": Texto com 121 caracteres: o campo guarda no "
                    u"máximo 120. Encurte o texto. Campo: Descrição do Objeto Licitado"_s.arg(nome(u"LICITACAO"_s),
                                                                                              longo);
         },
         ResultadoImportacao::ArquivosRecusados},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        copiarMesIdaVolta(pasta, comp);
        const QString linha = c.estragar();
        r = importarMesIdaVolta(b, comp, pasta);
        EXPECT_EQ(r.resultado, c.esperado) << r.log.join(u'\n').toStdString();
        // The line itself, or (a balance, under the file and line of the row
        // that breaks it) its first words.
        const bool achada = std::any_of(r.log.begin(), r.log.end(), [&](const QString& l) {
            return l.endsWith(linha) || (c.esperado == ResultadoImportacao::SaldosRecusados && l.contains(linha));
        });
        EXPECT_TRUE(achada) << linha.toStdString() << "\n" << r.log.join(u'\n').toStdString();
        if (c.esperado == ResultadoImportacao::SaldosRecusados)
            EXPECT_EQ(r.log.mid(r.log.size() - 2), (QStringList{kErroSaldosImportacao, QString()}));
        EXPECT_FALSE(r.mensagens.contains(u"Importação Concluída. Confira os dados importados."_s));
        EXPECT_TRUE(test::resumoTabelasBanco(b) == antes);
    }

    // Answered yes on the set as exported: each file's rows, those of the
    // competência it replaced (counted here before the run) and those read;
    // a file whose table the import keeps says so; no file is marked as a
    // difference.
    copiarMesIdaVolta(pasta, comp);
    std::map<QString, QString> esperadas;
    for (const auto& [arquivo, tabela] :
         std::vector<std::pair<QString, QString>>{{u"EMPENHO"_s, u"TBEMPENHO"_s},
                                                  {u"LIQUIDACAO"_s, u"TBLIQUIDACAO"_s},
                                                  {u"CAIXA"_s, u"TBCAIXA"_s},
                                                  {u"CONCILIACAO"_s, u"TBCONCILIACAO"_s},
                                                  {u"PCONTAS"_s, u"TBPCONTAS"_s}}) {
        const qint64 doMes = b.value(u"select count(*) from %1 where MMAA = '122021'"_s.arg(tabela)).asInteger();
        const qint64 lidas = test::bytesArquivoIntercambioTeste(QDir(pasta).filePath(nome(arquivo))).count('\n');
        esperadas[arquivo] =
            u"%1: %2 linha(s) da competência substituída(s) pelas %3 linha(s) lidas do arquivo"_s.arg(nome(arquivo))
                .arg(doMes)
                .arg(lidas);
    }
    for (const QString& arquivo : {u"FORNECEDOR"_s, u"LEI"_s}) {
        const qint64 lidas = test::bytesArquivoIntercambioTeste(QDir(pasta).filePath(nome(arquivo))).count('\n');
        esperadas[arquivo] =
            u"%1: %2 linha(s) lida(s) do arquivo; linhas mantidas: a importação não exclui as linhas desta tabela"_s
                .arg(nome(arquivo))
                .arg(lidas);
    }
    // The tables the import deletes in part and fills again from their file:
    // every row comes back (December has no "E" or "X" decree).
    for (const auto& [arquivo, tabela] : std::vector<std::pair<QString, QString>>{
             {u"ADITIVOLICITACAO"_s, u"TBADITIVOLICI"_s}, {u"LOADESPESA"_s, u"TBLOADESPESAS"_s}}) {
        const qint64 lidas = test::bytesArquivoIntercambioTeste(QDir(pasta).filePath(nome(arquivo))).count('\n');
        const qint64 linhas = b.value(u"select count(*) from %1"_s.arg(tabela)).asInteger();
        esperadas[arquivo] = u"%1: %2 linha(s) lida(s) do arquivo; a tabela tinha %3 linha(s) e ficou com %3: o "
                             u"arquivo trouxe de volta todas as que a importação exclui"_s.arg(nome(arquivo))
                                 .arg(lidas)
                                 .arg(linhas);
    }
    // A bank account's fonte pair written twice is still one link (the run
    // concludes, below; the pair's key keeps it once).
    {
        const QString caminho = QDir(pasta).filePath(nome(u"FONTE_CONTA"_s));
        const QByteArray bytes = test::bytesArquivoIntercambioTeste(caminho);
        ASSERT_GT(bytes.count('\n'), 0) << "dezembro sem FONTE_CONTA";
        test::gravarArquivoIntercambioTeste(caminho, bytes + bytes.left(bytes.indexOf('\n') + 1));
    }
    r = importarMesIdaVolta(b, comp, pasta);
    const QString fim = kImportacaoConcluidaSemConferencia.arg(registro);
    ASSERT_EQ(r.resultado, ResultadoImportacao::ConcluidaSemConferencia) << r.log.join(u'\n').toStdString();
    for (const auto& [arquivo, linha] : esperadas)
        EXPECT_TRUE(r.log.contains(linha)) << linha.toStdString() << "\n" << r.log.join(u'\n').toStdString();
    // One line per file read, none marked as a difference.
    const auto linhasDoRelatorio = [&](const ResultadoMes& m) {
        std::map<QString, QStringList> porArquivo;
        for (const TabelaIntercambio& t : tabelasIntercambio())
            porArquivo[t.nome] =
                m.log.filter(QRegularExpression(u"^"_s + QRegularExpression::escape(nome(t.nome)) + u": "_s));
        return porArquivo;
    };
    for (const auto& [arquivo, linhas] : linhasDoRelatorio(r)) {
        EXPECT_EQ(linhas.size(), QFileInfo::exists(QDir(pasta).filePath(nome(arquivo))) ? 1 : 0)
            << arquivo.toStdString() << "\n"
            << r.log.join(u'\n').toStdString();
        EXPECT_TRUE(linhas.filter(u"DIFERENÇA"_s).isEmpty()) << linhas.join(u'\n').toStdString();
    }
    EXPECT_EQ(r.log.last(), fim);
    EXPECT_FALSE(r.log.contains(kImportacaoConcluida));
    EXPECT_EQ(r.mensagens.last(), fim);
    EXPECT_FALSE(r.mensagens.contains(u"Importação Concluída. Confira os dados importados."_s));

    // An emptied CAIXA is the one difference the report marks.
    copiarMesIdaVolta(pasta, comp);
    const qint64 caixaDoMes = b.value(u"select count(*) from TBCAIXA where MMAA = '122021'"_s).asInteger();
    ASSERT_GT(caixaDoMes, 0);
    test::gravarArquivoIntercambioTeste(QDir(pasta).filePath(nome(u"CAIXA"_s)), QByteArray());
    r = importarMesIdaVolta(b, comp, pasta);
    ASSERT_EQ(r.resultado, ResultadoImportacao::ConcluidaSemConferencia) << r.log.join(u'\n').toStdString();
    EXPECT_EQ(
        r.log.filter(u"DIFERENÇA"_s),
        QStringList{u"%1: DIFERENÇA - a competência tinha %2 linha(s) e o arquivo trouxe 0: confira este arquivo"_s
                        .arg(nome(u"CAIXA"_s))
                        .arg(caixaDoMes)});

    // A month with no rows at all: December exported after its deletion,
    // each of its movement files without a line, imports.
    b.atomically([&](db::Transaction& t) { excluirDadosCompetencia(b, t, comp); });
    const QString vazio = pasta_->filePath(u"dezembro-vazio"_s);
    QDir(vazio).removeRecursively();
    QDir().mkpath(vazio);
    {
        test::ScriptedInteraction interacao;
        SaidaExportacao saida;
        saida.linha = [](const QString&) {};
        exportarCompetencia(b, {vazio, comp, u"201001"_s, false}, saida);
    }
    for (const QString& t : {u"EMPENHO"_s, u"LIQUIDACAO"_s, u"CAIXA"_s, u"CONCILIACAO"_s})
        ASSERT_EQ(QFileInfo(QDir(vazio).filePath(nome(t))).size(), 0) << t.toStdString();
    r = importarMesIdaVolta(b, comp, vazio);
    EXPECT_EQ(r.resultado, ResultadoImportacao::Concluida) << r.log.join(u'\n').toStdString();
    EXPECT_EQ(r.log.last(), kImportacaoConcluida);
    ASSERT_TRUE(QFile::remove(QDir(vazio).filePath(registro)));
    r = importarMesIdaVolta(b, comp, vazio);
    EXPECT_EQ(r.resultado, ResultadoImportacao::ConcluidaSemConferencia) << r.log.join(u'\n').toStdString();
    EXPECT_TRUE(r.log.contains(
        u"%1: 0 linha(s) da competência substituída(s) pelas 0 linha(s) lidas do arquivo"_s.arg(nome(u"CAIXA"_s))))
        << r.log.join(u'\n').toStdString();
}

// The month's participants hold contracts the receiving year keyed in (the
// participants' file stands for them with a contract 1): importing the month
// again gives each participant its file brings back its contracts, every
// column as the year held them, instead of the one the reader makes; a
// participant the file no longer brings goes with its contracts.
TEST_F(IdaVoltaIntercambio, TheParticipantsBroughtBackKeepTheirContractsWhole)
{
    db::Database b;
    abrirAnoSoJaneiroIdaVolta(b, pasta_->filePath(u"ano-contratos.fdb"_s));
    const QString comp = u"012021"_s;
    const QString deJaneiro = u"exists (select 1 from TBLICITACAO l where l.MMAA = '012021' and l.NUMERO = "
                              u"p.NUMERO and l.TIPOLICI = p.TIPOLICI and l.UND_GESTORA = p.UND_GESTORA)"_s;
    ASSERT_GE(b.value(u"select count(*) from TBLICIFORNEC p where "_s + deJaneiro).asInteger(), 2)
        << "janeiro sem participantes de licitação";
    // Contract 1 and a second one, none of whose columns is what the reader
    // makes (the participant's value and date, the operator, today).
    b.execute(u"delete from TBCONTRATO c where exists (select 1 from TBLICIFORNEC p where "_s + deJaneiro +
              u" and c.LICITACAO = p.NUMERO and c.TIPOLICI = p.TIPOLICI and c.UND_GESTORA = p.UND_GESTORA and "
              u"c.FORNECEDOR = p.FORNECEDOR)"_s);
    b.execute(u"insert into TBCONTRATO (NUMERO, LICITACAO, TIPOLICI, UND_GESTORA, FORNECEDOR, DATA, VALOR, OPERADOR, "
              u"DATACAD) select n.NUMERO, p.NUMERO, p.TIPOLICI, p.UND_GESTORA, p.FORNECEDOR, n.DATA, n.VALOR, "
              u"'12345678909', date '2021-01-21' from TBLICIFORNEC p cross join (select cast('1' as varchar(12)) "
              u"NUMERO, date "
              u"'2021-01-19' DATA, 987.65 VALOR from RDB$DATABASE union all select 'CT-9/2021', date '2021-01-20', "
              u"0.03 from RDB$DATABASE) n where "_s +
              deJaneiro);

    // January's set with one participant without amendments left out.
    const QString pasta = pasta_->filePath(u"janeiro-menos-participante"_s);
    copiarMesIdaVolta(pasta, comp);
    const TabelaIntercambio& tFor = tabelaIntercambio(u"FORNECLICITACAO");
    const QString arquivo = QDir(pasta).filePath(nomeArquivoIntercambio(u"201001"_s, u"FORNECLICITACAO", comp));
    auto participantes = test::camposArquivoIntercambioTeste(arquivo, tFor);
    db::Params saiu;
    for (auto it = participantes.begin(); it != participantes.end(); ++it) {
        const db::Params chave = {{u"l"_s, (*it)[test::campoIntercambioTeste(tFor, "NUMERO")]},
                                  {u"t"_s, (*it)[test::campoIntercambioTeste(tFor, "TIPOLICI")]},
                                  {u"u"_s, (*it)[test::campoIntercambioTeste(tFor, "UND_GESTORA")]},
                                  {u"f"_s, (*it)[test::campoIntercambioTeste(tFor, "FORNECEDOR")]}};
        if (b.value(u"select count(*) from TBADITIVOLICI where LICITACAO = :l and TIPOLICI = :t and UND_GESTORA = :u "
                    u"and FORNECEDOR = :f"_s,
                    chave)
                .asInteger() == 0) {
            saiu = chave;
            participantes.erase(it);
            break;
        }
    }
    ASSERT_FALSE(saiu.empty()) << "todo participante de janeiro tem aditivos";
    QFile::remove(arquivo);
    test::gravarCamposIntercambioTeste(arquivo, participantes);

    const QString contratos = u"select NUMERO, LICITACAO, TIPOLICI, UND_GESTORA, FORNECEDOR, DATA, VALOR, OPERADOR, "
                              u"DATACAD from TBCONTRATO%1 order by LICITACAO, TIPOLICI, UND_GESTORA, FORNECEDOR, "
                              u"NUMERO"_s;
    const auto linhas = [&b](const QString& sql, const db::Params& parametros) {
        QStringList r;
        db::Query q(b);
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
    ASSERT_GE(esperado.filter(u"|12345678909|"_s).size(), 2);
    const QString doQueSaiu = u"select count(*) from TBLICIFORNEC where NUMERO = :l and TIPOLICI = :t and "
                              u"UND_GESTORA = :u and FORNECEDOR = :f"_s;
    ASSERT_EQ(b.value(doQueSaiu, saiu).asInteger(), 1);

    const auto r = importarMesIdaVolta(b, comp, pasta);
    ASSERT_EQ(r.resultado, ResultadoImportacao::ConcluidaSemConferencia) << r.log.join(u'\n').toStdString();
    EXPECT_EQ(linhas(contratos.arg(QString()), {}).join(u'\n').toStdString(), esperado.join(u'\n').toStdString());
    EXPECT_EQ(b.value(doQueSaiu, saiu).asInteger(), 0);
}

} // namespace
