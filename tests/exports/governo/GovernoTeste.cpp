#include "GovernoTeste.h"

#include "exports/governo/GeradorManad.h"

#include "AnosGeradosTeste.h"
#include "GeradorAno.h"
#include "accounting/atualizacao/AtualizacaoMensal.h"
#include "core/Contexto.h"
#include "db/Query.h"
#include "execution/forms/TTelaExecucao.h"
#include "shell/Bancos.h"
#include "shell/CriacaoBancoAno.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <map>
#include <stdexcept>

namespace tavrin::test {

std::unique_ptr<TempProgramFolder> AnoGeradoGoverno::pasta_;
QString AnoGeradoGoverno::modelo_;

void copiarLinha(const QString& tabela, const QString& onde, const db::Params& chave,
                 const std::map<QString, db::Value>& novos)
{
    db::Query c(BancoAno());
    c.setSql(QStringLiteral("select trim(RDB$FIELD_NAME) from RDB$RELATION_FIELDS where RDB$RELATION_NAME = :t "
                            "order by RDB$FIELD_POSITION"));
    c.bind(QStringLiteral("t"), tabela);
    c.open();
    QStringList colunas, valores;
    db::Params params = chave;
    for (; !c.eof(); c.next()) {
        const QString col = c.field(0).asString();
        colunas << col;
        const auto n = novos.find(col);
        if (n == novos.end()) {
            valores << col;
        } else {
            valores << QStringLiteral(":n_") + col;
            params.emplace_back(QStringLiteral("n_") + col, n->second);
        }
    }
    const int linhas = BancoAno().execute(QStringLiteral("insert into %1 (%2) select %3 from %1 where %4")
                                              .arg(tabela, colunas.join(u','), valores.join(u','), onde),
                                          params);
    ASSERT_EQ(linhas, 1) << tabela.toStdString();
}

void AnoGeradoGoverno::SetUpTestSuite()
{
    pasta_ = std::make_unique<TempProgramFolder>();
    modelo_ = pasta_->path() + QStringLiteral("ano-gerado-governo.fdb");
    if (BancoAno().connected())
        BancoAno().disconnect();
    // Made once per build of the test program and copied for each of its
    // processes.
    abrirBancoGuardado(BancoAno(), modelo_, QStringLiteral("ano-gerado-governo/7"), [] {
        abrirCopiaBancoComReferencia(BancoAno(), modelo_);
        gerador::gerarAno(BancoAno(), gerador::ParametrosGeracao::pequeno(7));
        // The revenue summary (TBRECFOR) of the year, as December's monthly
        // update leaves it for the MANAD file.
        atualizacao::ParametrosAtualizacao dezembro;
        dezembro.competencia = QStringLiteral("122021");
        dezembro.unidadeGestora = kUgTeste;
        dezembro.indiceEscopo = 0; // every account of the body
        const auto atualizada = atualizacao::AtualizacaoMensal(BancoAno(), dezembro).executar();
        if (!atualizada.concluida)
            throw std::runtime_error("atualização de dezembro: " + atualizada.mensagem.toStdString());
        // What the unit's registry ("Informações da Unidade Gestora") holds for
        // the SEFIP and DIRF files.
        BancoAno().execute(
            QStringLiteral(
                "update TBEMPRESA set CNPJRESP = CNPJ, RAZSOCIALRESP = 'PREFEITURA MUNICIPAL', "
                "NOMERESP = 'JOÃO CONTATO', RUARESP = 'RUA DA CONCEIÇÃO', NUMERORESP = '12', BAIRRORESP = 'CENTRO', "
                "CEPRESP = '58000000', CIDADERESP = 'SÃO BENTO', UFRESP = 'PB', RUA = 'PRAÇA CENTRAL', NUMERO = 'S/N', "
                "BAIRRO = 'CENTRO', "
                "CEP = '58000000', DDD = '83', TELCONTATO = '32221234', EMAIL = 'sefip@saobento.pb.gov.br', "
                "CODATIVIDADE = '8411600', FPAS = '58', OPSIMPLES = '1', ALICSAT = 2.00, CPFRESP = '52998224725' "
                "where UND_GESTORA = :ug"),
            {{"ug", kUgTeste}});
    });
    BancoAno().disconnect();
}

void AnoGeradoGoverno::TearDownTestSuite()
{
    if (BancoAno().connected())
        BancoAno().disconnect();
    pasta_.reset();
}

void AnoGeradoGoverno::SetUp()
{
    const QString caminho = pasta_->path() + QStringLiteral("ano.fdb");
    QFile::remove(caminho);
    ASSERT_TRUE(QFile::copy(modelo_, caminho));
    QFile(caminho).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    BancoAno().connect(caminho);
    ctx().CompetenciaAtual = QStringLiteral("102021");
    ctx().UnidadeGestora = kUgTeste;
    ctx().NomeEntidade = QStringLiteral("01 PREFEITURA MUNICIPAL DE SAO BENTO DO ORIENTE");
    ctx().NomeOperador = QStringLiteral("OPERADOR DE TESTE");
    ctx().TerminalService = false;
    const QByteArray fora = qgetenv("TAVRIN_ARQUIVOS_TESTE");
    if (fora.isEmpty())
        arquivos_ = std::make_unique<QTemporaryDir>();
}

void AnoGeradoGoverno::TearDown()
{
    BancoAno().disconnect();
    arquivos_.reset();
}

db::Database& AnoGeradoGoverno::banco()
{
    return BancoAno();
}

QString AnoGeradoGoverno::pastaArquivos(const QString& sub) const
{
    const QString p =
        (arquivos_ ? arquivos_->path() : QString::fromLocal8Bit(qgetenv("TAVRIN_ARQUIVOS_TESTE"))) + u'/' + sub;
    QDir().mkpath(p);
    return p;
}

QString AnoGeradoGoverno::credor(const QString& nome, const QString& cpf, const QString& pis, const QString& categoria,
                                 const QString& cbo)
{
    const QString doc = QStringLiteral("000") + cpf;
    const int codigo = banco().value(QStringLiteral("select max(CODIGO) + 1 from TBFORNEC")).asInt();
    copiarLinha(QStringLiteral("TBFORNEC"),
                QStringLiteral("CODIGO = (select min(CODIGO) from TBFORNEC where TIPOCREDOR = '1')"), {},
                {{QStringLiteral("CODIGO"), codigo},
                 {QStringLiteral("NOME"), nome},
                 {QStringLiteral("CPFCNPJ"), doc},
                 {QStringLiteral("PISPASEP"), pis},
                 {QStringLiteral("CATEGORIA"), categoria.isEmpty() ? db::Value() : db::Value(categoria)},
                 {QStringLiteral("CBO"), cbo.isEmpty() ? db::Value() : db::Value(cbo)}});
    return doc;
}

int AnoGeradoGoverno::empenho(const QString& fornecedor, const QString& ndesp)
{
    const int nemp = banco().value(QStringLiteral("select max(NEMP) + 1 from TBEMPENHO")).asInt();
    copiarLinha(QStringLiteral("TBEMPENHO"),
                QStringLiteral("NEMP = (select min(e.NEMP) from TBEMPENHO e join TBORGAO o on o.CODIGO = e.ORGAO "
                               "where o.UND_GESTORA = :ug and e.NDESP starting with '339036')"),
                {{"ug", kUgTeste}},
                {{QStringLiteral("NEMP"), nemp},
                 {QStringLiteral("FORNECEDOR"), fornecedor},
                 {QStringLiteral("NDESP"), ndesp},
                 {QStringLiteral("MMAA"), QStringLiteral("012021")}});
    return nemp;
}

int AnoGeradoGoverno::contaBanco()
{
    return banco()
        .value(QStringLiteral("select min(c.CODCONTA) from TBCAIXA c join TBEMPENHO e on e.NEMP = c.NEMP join "
                              "TBORGAO o on o.CODIGO = e.ORGAO where c.RD = 2 and c.OE = 1 and o.UND_GESTORA = :ug"),
               {{"ug", kUgTeste}})
        .asInt();
}

void AnoGeradoGoverno::pagar(const Pagamento& p)
{
    const int codigo = banco().value(QStringLiteral("select max(CODIGO) + 1 from TBCAIXA")).asInt();
    const int id = banco().value(QStringLiteral("select max(ID) + 1 from TBCAIXA")).asInt();
    auto dinheiro = [](const QString& t) { return *Currency::parse(QString(t).replace(u'.', u',')); };
    const QString mmaa = QStringLiteral("%1%2").arg(p.mes, 2, 10, QLatin1Char('0')).arg(2021);
    std::map<QString, db::Value> novos{
        {QStringLiteral("CODIGO"), codigo},
        {QStringLiteral("ID"), id},
        {QStringLiteral("ESTORNO_ID"), db::Value()},
        {QStringLiteral("FORNECEDOR"), p.fornecedor},
        {QStringLiteral("NEMP"), p.nemp},
        {QStringLiteral("NEMP_RP"), db::Value()},
        {QStringLiteral("PARCELA"), p.parcela},
        {QStringLiteral("VL_EMP"), dinheiro(p.bruto)},
        {QStringLiteral("VALOR"), dinheiro(p.bruto)},
        {QStringLiteral("VIBINSS"), p.vibinss.isEmpty() ? db::Value() : db::Value(dinheiro(p.vibinss))},
        {QStringLiteral("VIBIRRF"), p.vibirrf.isEmpty() ? db::Value() : db::Value(dinheiro(p.vibirrf))},
        {QStringLiteral("MMAA"), mmaa},
        {QStringLiteral("DATAMOV"), QDate(2021, p.mes, 15)},
        {QStringLiteral("TPLANCAMENTO"), p.tpl},
        {QStringLiteral("RD"), p.rd},
        {QStringLiteral("OE"), 1},
        {QStringLiteral("CODCONTA"), contaBanco()},
    };
    if (p.chave)
        novos[QStringLiteral("CHAVE")] = p.chave;
    copiarLinha(QStringLiteral("TBCAIXA"), QStringLiteral("ID = (select min(ID) from TBCAIXA where RD = 2 and OE = 1)"),
                {}, novos);
}

QByteArray lerArquivo(const QString& caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

void abrirArquivoExterno(TTelaExecucao& tela, const char* legenda)
{
    QRadioButton* item = tela.item(AbaExecucao::ArquivosExternos, QString::fromUtf8(legenda));
    ASSERT_TRUE(item) << legenda;
    item->setChecked(true);
    tela.botaoOk(AbaExecucao::ArquivosExternos)->click();
}

void fotografar(QWidget* w, const QString& nome)
{
    w->grab().save(QDir::tempPath() + u'/' + nome + QStringLiteral(".png"));
}

QStringList linhasCrLf(const QByteArray& bytes)
{
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    QList<QByteArray> partes = bytes.split('\n');
    partes.removeLast();
    QStringList r;
    for (const QByteArray& l : partes) {
        EXPECT_TRUE(l.endsWith('\r'));
        r << QString::fromLatin1(l.chopped(1));
    }
    return r;
}

} // namespace tavrin::test

namespace tavrin::test {

QString pisComDigito(const QString& dez)
{
    static const int pesos[10] = {3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    int s = 0;
    for (int i = 0; i < 10; ++i)
        s += pesos[i] * dez[i].digitValue();
    const int r = s % 11;
    return dez + QString::number(r > 1 ? 11 - r : 0);
}

QString cpfComDigitos(const QString& nove)
{
    QString t = nove;
    for (int n = 9; n <= 10; ++n) {
        int s = 0;
        for (int i = 0; i < n; ++i)
            s += (n + 1 - i) * t[i].digitValue();
        const int r = (s * 10) % 11;
        t += QString::number(r == 10 ? 0 : r);
    }
    return t;
}

OpcoesManad opcoesManad(const QString& pasta)
{
    OpcoesManad o;
    o.anoExercicio = QStringLiteral("2021");
    o.undGestora = kUgTeste;
    o.pasta = pasta;
    o.nome = QStringLiteral("MARIA RESPONSAVEL");
    o.cargo = QStringLiteral("CONTADORA");
    o.cpf = QStringLiteral("529.982.247-25");
    o.telefone = QStringLiteral("(83) 3222-1234");
    o.email = QStringLiteral("contabil@saobento.pb.gov.br");
    o.codigoSecretaria = QStringLiteral("01010");
    return o;
}

} // namespace tavrin::test
