// The monthly and daily run: which operations it calls with which names and
// days, the send date it moves only when every daily file was written, and
// the presets of the boxes.
#include "AnoGeradoSagres.h"
#include "LeituraSagres.h"

#include "core/MarcaConjunto.h"
#include "db/Query.h"
#include "exports/sagres/BalanceteSagres.h"
#include "exports/sagres/LayoutsSagres.h"
#include "exports/sagres/TSagres2021.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace tavrin::test {

namespace {

// Records what the run asks for, writing nothing.
class Espiao : public TSagres2021 {
public:
    using TSagres2021::TSagres2021;
    QStringList chamadas; // "file|day"

    // Its structure files are named, hidden, in the same set.
    ResultadoSagres AtualizacaoOrcamentatia(const QString& l, const Dia& d, const ArquivosAdicionaisSagres& a) override
    {
        anotar(l, d);
        return anotar(a.caminho(QStringLiteral("Acao.txt")), d);
    }
    ResultadoSagres Decretos(const QString& l, const Dia& d) override { return anotar(l, d); }
    ResultadoSagres Empenhos(const QString& l, const Dia& d) override { return anotar(l, d); }
    ResultadoSagres Pagamentos(const QString& l, const Dia& d) override { return anotar(l, d); }
    ResultadoSagres ReceitaOrcamentaria(const QString& l) override { return anotar(l, std::nullopt); }

private:
    ResultadoSagres anotar(const QString& l, const Dia& d)
    {
        QString dia;
        if (d)
            dia = QStringLiteral("%1 %2").arg(d->coluna == ColunaDia::DataMov ? "DATAMOV" : "DATA",
                                              d->dia.toString(u"MM/dd/yyyy"));
        // The run hands each file its set's hidden temporary name
        // (".name.SAGRES.parcial").
        QString nome = QFileInfo(l).fileName();
        EXPECT_TRUE(nome.startsWith(u'.') && nome.endsWith(QStringLiteral(".SAGRES.parcial"))) << nome.toStdString();
        nome = nome.mid(1).chopped(15);
        chamadas << nome + u'|' + dia;
        return {};
    }
};

PedidoBalancete pedido(const QString& pasta, bool diario, QStringList operacoes)
{
    PedidoBalancete p;
    p.pasta = pasta;
    p.unidadeGestora = kUnidadeSagres;
    p.competencia = QStringLiteral("032021");
    p.inicio = QDate(2021, 3, 3);
    p.fim = QDate(2021, 3, 5);
    p.diario = diario;
    for (const QString& op : operacoes)
        p.marcadas.push_back(linhaCaixa(op));
    return p;
}

QDate dataEnvio(db::Database& banco)
{
    return banco
        .value(QStringLiteral("select DATA_ENVIO_TCE from TBEMPRESA where UND_GESTORA = :ug"), {{"ug", kUnidadeSagres}})
        .asDate();
}

} // namespace

TEST(BalanceteSagres, ChamadasNomesEDias)
{
    db::Database& banco = anoGeradoSagres(2021);
    Espiao g({&banco, QStringLiteral("032021"), kUnidadeSagres});
    const QStringList ops = {"Pagamentos", "Empenhos", "Decretos", "AtualizacaoOrcamentatia", "ReceitaOrcamentaria"};
    const struct {
        bool diario;
        bool decretoDiario;
        QStringList esperado;
    } casos[] = {
        {false,
         false,
         {"20100105032021AtualizacaoOrcamentaria.txt|", "201001032021Acao.txt|", "20100105032021DecretoseOficios.txt|",
          "201001032021Empenhos.txt|", "201001032021Pagamentos.txt|", "201001032021ReceitaOrcamentaria.txt|"}},
        // The unit sends its budget updates and decrees only daily.
        {false,
         true,
         {"201001032021Empenhos.txt|", "201001032021Pagamentos.txt|", "201001032021ReceitaOrcamentaria.txt|"}},
        {true,
         true,
         {"20100103032021AtualizacaoOrcamentaria.txt|DATA 03/03/2021", "20100103032021Acao.txt|DATA 03/03/2021",
          "20100104032021AtualizacaoOrcamentaria.txt|DATA 03/04/2021", "20100104032021Acao.txt|DATA 03/04/2021",
          "20100105032021AtualizacaoOrcamentaria.txt|DATA 03/05/2021", "20100105032021Acao.txt|DATA 03/05/2021",
          "20100103032021DecretoseOficios.txt|DATA 03/03/2021", "20100104032021DecretoseOficios.txt|DATA 03/04/2021",
          "20100105032021DecretoseOficios.txt|DATA 03/05/2021", "20100103032021Empenhos.txt|DATA 03/03/2021",
          "20100104032021Empenhos.txt|DATA 03/04/2021", "20100105032021Empenhos.txt|DATA 03/05/2021",
          "20100103032021Pagamentos.txt|DATAMOV 03/03/2021", "20100104032021Pagamentos.txt|DATAMOV 03/04/2021",
          "20100105032021Pagamentos.txt|DATAMOV 03/05/2021", "201001032021ReceitaOrcamentaria.txt|"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(QStringLiteral("diário %1, decreto diário %2").arg(c.diario).arg(c.decretoDiario).toStdString());
        g.chamadas.clear();
        PedidoBalancete p = pedido(QStringLiteral("/nao/usada"), c.diario, ops);
        p.decretoDiario = c.decretoDiario;
        p.diario = c.diario;
        // The send date is left alone here: the spy wrote no daily file.
        if (c.diario)
            p.fim = p.inicio.addDays(2);
        const QDate antes = dataEnvio(banco);
        if (c.diario)
            banco.execute(QStringLiteral("update TBEMPRESA set DATA_ENVIO_TCE = '2021-03-31' where UND_GESTORA = :ug"),
                          {{"ug", kUnidadeSagres}});
        const ResultadoBalancete r = gerarBalanceteSagres(banco, g, p, {});
        if (c.diario)
            banco.execute(QStringLiteral("update TBEMPRESA set DATA_ENVIO_TCE = :d where UND_GESTORA = :ug"),
                          {{"d", antes}, {"ug", kUnidadeSagres}});
        EXPECT_TRUE(r.ok());
        EXPECT_EQ(g.chamadas, c.esperado);
    }
}

// A capture cut off between two boxes leaves the earlier capture's files as
// they were and nothing hidden, so the next one has nothing to say; one cut
// while its files take their names is told by the next capture, and a whole
// one clears it.
TEST(BalanceteSagres, UmaGeracaoCortadaEAvisadaPelaSeguinte)
{
    db::Database& banco = anoGeradoSagres(2021);
    PastaArquivosTeste pasta(QStringLiteral("sagres"), QStringLiteral("cortada"));
    TSagres2021 g({&banco, QStringLiteral("032021"), kUnidadeSagres});
    const PedidoBalancete p =
        pedido(pasta.caminho(), false, {QStringLiteral("Empenhos"), QStringLiteral("Pagamentos")});
    const QString aviso = kMsgConjuntoInterrompido.arg(QDir::toNativeSeparators(pasta.caminho()));
    const QStringList arquivos{QStringLiteral("201001032021Empenhos.txt"),
                               QStringLiteral("201001032021Pagamentos.txt")};
    // The earlier capture: Empenhos only, Pagamentos never written.
    ASSERT_TRUE(gerarBalanceteSagres(banco, g, pedido(pasta.caminho(), false, {QStringLiteral("Empenhos")}), {}).ok());
    ASSERT_EQ(pasta.nomes(), QStringList{arquivos[0]});
    QFile anterior(pasta.arquivo(arquivos[0]));
    ASSERT_TRUE(anterior.open(QIODevice::ReadWrite | QIODevice::Append));
    anterior.write("anterior\r\n");
    anterior.close();
    const auto conteudo = [&](const QString& nome) {
        QFile f(pasta.arquivo(nome));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("-");
    };
    const QByteArray antes = conteudo(arquivos[0]);

    struct Corte {};
    AcompanhamentoBalancete entreCaixas;
    entreCaixas.fim = [](int) { throw Corte{}; };
    EXPECT_THROW(gerarBalanceteSagres(banco, g, p, entreCaixas), Corte);
    EXPECT_EQ(pasta.nomes(), QStringList{arquivos[0]});
    EXPECT_EQ(conteudo(arquivos[0]), antes);
    EXPECT_FALSE(gerarBalanceteSagres(banco, g, p, {}).avisos.contains(aviso));
    EXPECT_EQ(pasta.nomes(), arquivos);

    AcompanhamentoBalancete naTroca;
    naTroca.aposTroca = [](int passo) {
        if (passo == 1)
            throw Corte{};
    };
    EXPECT_THROW(gerarBalanceteSagres(banco, g, p, naTroca), Corte);
    const ResultadoBalancete seguinte = gerarBalanceteSagres(banco, g, p, {});
    EXPECT_TRUE(seguinte.ok());
    EXPECT_TRUE(seguinte.avisos.contains(aviso)) << seguinte.avisos.join(u'\n').toStdString();
    EXPECT_EQ(pasta.nomes(), arquivos);
    EXPECT_FALSE(gerarBalanceteSagres(banco, g, p, {}).avisos.contains(aviso));
}

TEST(BalanceteSagres, DiarioMoveADataSoComTodosOsArquivos)
{
    db::Database& banco = anoGeradoSagres(2021);
    PastaArquivosTeste pasta(QStringLiteral("sagres"), QStringLiteral("diario"));
    TSagres2021 g({&banco, QStringLiteral("032021"), kUnidadeSagres});
    db::Query q(banco);
    q.setSql(QStringLiteral("select count(*) from TBEMPENHO where DATA = :d and MMAA = '032021' and ORGAO in "
                            "(select CODIGO from TBORGAO where UND_GESTORA = :ug)"));
    // The days run from the unit's first day of commitments in the month to
    // its next one, so two days of the run hold commitments and those
    // between them are written empty.
    QList<QDate> diasComEmpenhos;
    {
        db::Query dias(banco);
        dias.setSql(QStringLiteral("select distinct DATA from TBEMPENHO where MMAA = '032021' and ORGAO in "
                                   "(select CODIGO from TBORGAO where UND_GESTORA = :ug) order by DATA"));
        dias.bind(QStringLiteral("ug"), kUnidadeSagres);
        for (dias.open(); !dias.eof() && diasComEmpenhos.size() < 2; dias.next())
            diasComEmpenhos << dias.field(0).asDate();
    }
    ASSERT_EQ(diasComEmpenhos.size(), 2) << "the generated year has no two days of commitments in March 2021";
    PedidoBalancete p = pedido(pasta.caminho(), true, {QStringLiteral("Empenhos")});
    p.inicio = diasComEmpenhos[0];
    p.fim = diasComEmpenhos[1];
    const QDate antes = dataEnvio(banco);
    ASSERT_LT(antes, p.inicio);
    const auto nome = [](const QDate& dia) {
        return kUnidadeSagres + dia.toString(u"ddMMyyyy") + QStringLiteral("Empenhos.txt");
    };
    QStringList nomes;
    for (QDate dia = p.inicio; dia <= p.fim; dia = dia.addDays(1))
        nomes << nome(dia);

    // A day inside the run cannot be written: a folder holds its name.
    const QDate diaBloqueado = p.inicio.addDays(p.inicio.daysTo(p.fim) / 2);
    const QString bloqueado = pasta.arquivo(nome(diaBloqueado));
    ASSERT_TRUE(QDir().mkpath(bloqueado));
    ResultadoBalancete r = gerarBalanceteSagres(banco, g, p, {});
    EXPECT_EQ(dataEnvio(banco), antes);
    EXPECT_FALSE(r.dataEnvio.has_value());
    ASSERT_EQ(r.falhas.size(), 1);
    EXPECT_TRUE(r.falhas[0].startsWith(nome(diaBloqueado) + QStringLiteral(": "))) << r.falhas[0].toStdString();
    EXPECT_TRUE(r.mensagem().startsWith(kMsgErroGeracaoArquivos + u'\r'));
    EXPECT_TRUE(QFileInfo(bloqueado).isDir());
    // No temporary file left beside them.
    EXPECT_EQ(pasta.nomes(), nomes);
    ASSERT_TRUE(QDir(bloqueado).removeRecursively());

    r = gerarBalanceteSagres(banco, g, p, {});
    EXPECT_TRUE(r.ok()) << r.mensagem().toStdString();
    EXPECT_TRUE(sucessoSagres(r.mensagem(), {pasta.caminho()}));
    EXPECT_EQ(dataEnvio(banco), p.fim);
    EXPECT_EQ(r.dataEnvio, p.fim);
    EXPECT_EQ(pasta.nomes(), nomes);
    for (QDate dia = p.inicio; dia <= p.fim; dia = dia.addDays(1)) {
        SCOPED_TRACE(dia.toString(Qt::ISODate).toStdString());
        const auto linhas = lerArquivoSagres(pasta.arquivo(nome(dia)), layoutEmpenhos2020(), Codificacao::Utf8);
        for (const RegistroLido& l : linhas)
            EXPECT_EQ(l.data(QStringLiteral("DataEmpenho")), dia);
        q.bind(QStringLiteral("d"), dia);
        q.bind(QStringLiteral("ug"), kUnidadeSagres);
        q.open();
        EXPECT_EQ(int(linhas.size()), q.field(0).asInt());
        // The two days of commitments are read back with them.
        if (diasComEmpenhos.contains(dia))
            EXPECT_FALSE(linhas.empty());
        q.close();
    }

    // Never back: a shorter run later, or on another workstation, leaves
    // the later date.
    EXPECT_EQ(avancarDataEnvioTCE(banco, kUnidadeSagres, p.fim.addDays(-1)), p.fim);
    db::Database outra;
    outra.connect(banco.connection());
    EXPECT_EQ(avancarDataEnvioTCE(outra, kUnidadeSagres, p.fim.addDays(5)), p.fim.addDays(5));
    EXPECT_EQ(avancarDataEnvioTCE(banco, kUnidadeSagres, p.fim.addDays(3)), p.fim.addDays(5));
    outra.disconnect();
    banco.execute(QStringLiteral("update TBEMPRESA set DATA_ENVIO_TCE = :d where UND_GESTORA = :ug"),
                  {{"d", antes}, {"ug", kUnidadeSagres}});
}

TEST(BalanceteSagres, Predefinicoes)
{
    auto marcadas = [](const EstadoCaixas& e) {
        QStringList ops;
        for (std::size_t l = 0; l < e.size(); ++l)
            if (e[l].marcada)
                ops << caixasBalancete()[l].operacao;
        return ops;
    };
    EXPECT_EQ(caixasBalancete().size(), 38u);
    EstadoCaixas e = estadoInicialCaixas(QStringLiteral("032021"));
    EXPECT_FALSE(e[std::size_t(linhaCaixa(QStringLiteral("Empenhos")))].habilitada);
    aplicarDiario(e, true, QStringLiteral("032021"));
    const QStringList diarias = {"AtualizacaoOrcamentatia",
                                 "Decretos",
                                 "Empenhos",
                                 "Estorno",
                                 "Liquidacao",
                                 "EstornoLiquidacao",
                                 "Pagamentos",
                                 "EstornoPagamento",
                                 "Retencao",
                                 "RelacionamentoCCorrenteFontePagadora",
                                 "CadastroContas",
                                 "Fornecedores",
                                 "EstornoRetencao",
                                 "Ordenador"};
    EXPECT_EQ(marcadas(e), diarias);
    aplicarDiario(e, false, QStringLiteral("032021"));
    EXPECT_EQ(marcadas(e), QStringList());
    aplicarArquivosMensais(e, QStringLiteral("032021"));
    const QStringList mensais = marcadas(e);
    EXPECT_EQ(mensais.size(), 38 - 12);
    for (const QString& op : {"Empenhos", "Ordenador", "Fornecedores"})
        EXPECT_FALSE(mensais.contains(op)) << op.toStdString();

    // 2018: the daily capture leaves the four registers as they were;
    // January keeps the registers and relationships out.
    EstadoCaixas j = estadoInicialCaixas(QStringLiteral("012018"));
    EXPECT_FALSE(j[std::size_t(linhaCaixa(QStringLiteral("RelacionamentoReceitaExtra")))].habilitada);
    EXPECT_TRUE(estadoInicialCaixas(QStringLiteral("022018"))[std::size_t(linhaCaixa(QStringLiteral("Fornecedores")))]
                    .habilitada);
    aplicarDiario(j, true, QStringLiteral("012018"));
    EXPECT_EQ(marcadas(j).size(), 10);
    aplicarArquivosMensais(j, QStringLiteral("012018"));
    const QStringList janeiro = marcadas(j);
    EXPECT_EQ(janeiro.size(), 38 - 7);
    for (const QString& op : {"RelacionamentoEmpenhoTipoMeta", "CodigoAgrupamentoFolhaPagamento", "Fornecedores"})
        EXPECT_FALSE(janeiro.contains(op)) << op.toStdString();
    EXPECT_TRUE(janeiro.contains(QStringLiteral("Empenhos")));
}

// A run's start and end dates lie in the competência's month of its own
// year: the day before its first day and the day after its last are
// refused, as is the same month of the year before or after; its first and
// last days pass. The end is held to the same rule as the start.
TEST(BalanceteSagres, OPeriodoFicaNoMesENoAnoDaCompetencia)
{
    const struct {
        QDate inicio, fim;
        bool aceito;
    } casos[] = {
        {QDate(2021, 3, 1), QDate(2021, 3, 31), true},   {QDate(2021, 3, 15), QDate(2021, 3, 15), true},
        {QDate(2021, 2, 28), QDate(2021, 3, 31), false}, {QDate(2021, 3, 1), QDate(2021, 4, 1), false},
        {QDate(2020, 3, 1), QDate(2021, 3, 31), false},  {QDate(2021, 3, 1), QDate(2022, 3, 31), false},
        {QDate(2022, 3, 10), QDate(2022, 3, 20), false}, {QDate(), QDate(2021, 3, 31), false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.inicio.toString(Qt::ISODate).toStdString() + " " + c.fim.toString(Qt::ISODate).toStdString());
        PedidoBalancete p;
        p.competencia = QStringLiteral("032021");
        p.inicio = c.inicio;
        p.fim = c.fim;
        EXPECT_EQ(conferirPeriodo(p), c.aceito ? std::nullopt : std::optional<QString>(kMsgDataForaCompetenciaSagres));
    }
}

} // namespace tavrin::test
