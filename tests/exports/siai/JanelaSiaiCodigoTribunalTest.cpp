// The SIAI window offscreen over the small generated year 2020 when the
// court's code typed in its box is not the working unit's (201001): annex 01
// and the annex-14 XML pair carry the unit's movements, their sums equal to
// the year's own tables; and a run that has nothing to write says so.
#include "LeituraSiai.h"
#include "ScriptedInteraction.h"
#include "SiaiAnoGerado.h"

#include "core/Contexto.h"
#include "db/Query.h"
#include "exports/forms/TFrmSiaiRN.h"
#include "exports/siai/Anexo14XML_2020.h"
#include "exports/siai/ExecucaoSiai.h"
#include "exports/siai/PessoasSiai.h"
#include "shell/Bancos.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>
#include <functional>
#include <map>
#include <unistd.h>

namespace tavrin::test {

namespace {

// The organs and bank accounts of the working unit, in the SQL of the tests.
const QString kOrgaos = QStringLiteral("(select CODIGO from TBORGAO where UND_GESTORA = '201001')");
const QString kContas = QStringLiteral(
    "(select CODIGO from TBPCONTAS where GRUPO_CONTA in (select GRUPO_CONT from TBORGAO where UND_GESTORA = "
    "'201001'))");

Currency soma(const QString& sql)
{
    return BancoAno().value(sql).asCurrency();
}

// A 14-character SIAI amount: a sign or a digit, then digits, in cents.
Currency valorSiai(const QString& linha, int inicio)
{
    return Currency::fromCents(linha.mid(inicio - 1, 14).toLongLong());
}

// The count and the sum of one leaf of an XML file's list items.
struct ListaXml {
    int itens = 0;
    Currency soma;
};

ListaXml lerLista(const QString& caminho, const QString& lista, const QString& folha)
{
    ListaXml r;
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "sem o arquivo " << caminho.toStdString();
        return r;
    }
    QXmlStreamReader x(&f);
    bool dentro = false;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == lista)
            dentro = true;
        else if (x.isEndElement() && x.name() == lista)
            dentro = false;
        else if (dentro && x.isStartElement() && x.name() == folha) {
            ++r.itens;
            r.soma += Currency::fromCents(x.readElementText().remove(u'.').toLongLong());
        }
    }
    EXPECT_FALSE(x.hasError()) << x.errorString().toStdString();
    return r;
}

QPushButton* botao(QWidget& janela, const char* nome)
{
    QPushButton* b = janela.findChild<QPushButton*>(QString::fromLatin1(nome));
    EXPECT_NE(b, nullptr) << nome;
    return b;
}

} // namespace

TEST_F(SiaiAnoGerado, ACourtCodeOtherThanTheUnitsWritesTheUnitsMovements)
{
    ScriptedInteraction ui;
    QTemporaryDir dir;
    TFrmSiaiRN janela(BancoAno());
    janela.show();
    escolherPastaECodigoSiai(janela, ui, dir.path()); // P038, the court's code of the prefeitura
    for (const char* nome : {"CheckBox1D", "CheckBox1R", "CheckBox14"})
        janela.caixa(QString::fromLatin1(nome))->setChecked(true);
    QDateEdit* de = janela.findChild<QDateEdit*>(QStringLiteral("DateTimePicker1"));
    QDateEdit* ate = janela.findChild<QDateEdit*>(QStringLiteral("DateTimePicker2"));
    ASSERT_TRUE(de && ate);
    de->setDate(QDate(2020, 6, 1));
    ate->setDate(QDate(2020, 6, 30));
    ui.clear();
    QTest::mouseClick(botao(janela, "BitBtn3"), Qt::LeftButton);
    EXPECT_EQ(ui.messages(), (QStringList{kMsgSiaiAguarde, kMsgSiaiSucesso}));
    ASSERT_EQ(QDir(dir.path()).entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("372_062020_Anexo14.xml"),
                           QStringLiteral("372_062020_Anexo14DadosComplementares.xml"),
                           QStringLiteral("A1D_202003.TXT"), QStringLiteral("A1R_202003.TXT")}));

    // A1D_: the header names the typed code (37, 4); the budget-line records
    // ("4 ") carry the committed (90, 14), liquidated (118, 14) and paid
    // (132, 14) amounts up to the competência.
    const QStringList a1d = linhasArquivo(dir.filePath(QStringLiteral("A1D_202003.TXT")));
    ASSERT_FALSE(a1d.isEmpty());
    EXPECT_EQ(a1d.front().mid(36, 4), QStringLiteral("P038"));
    Currency empenhado, liquidado, pago;
    int dotacoes = 0;
    for (const QString& l : a1d)
        if (l.startsWith(QStringLiteral("4 "))) {
            ++dotacoes;
            empenhado += valorSiai(l, 90);
            liquidado += valorSiai(l, 118);
            pago += valorSiai(l, 132);
        }
    EXPECT_GT(dotacoes, 0);
    const QString empenhos =
        QStringLiteral("(select NEMP from TBEMPENHO where MMAA <= '062020' and ORGAO in %1)").arg(kOrgaos);
    const Currency empenhadoSql =
        soma(QStringLiteral("select sum(VALOR) from TBEMPENHO where MMAA <= '062020' and ORGAO in %1").arg(kOrgaos)) -
        soma(QStringLiteral("select sum(VALOR) from TBESTORNOEMP where MMAA <= '062020' and EMPENHO in %1")
                 .arg(empenhos));
    EXPECT_NE(empenhadoSql, Currency());
    EXPECT_EQ(empenhado, empenhadoSql);
    EXPECT_EQ(liquidado,
              soma(QStringLiteral("select sum(VALOR) from TBLIQUIDACAO where MMAA <= '062020' and EMPENHO in %1")
                       .arg(empenhos)) -
                  soma(QStringLiteral("select sum(VALOR) from TBESTORNOLIQ where MMAA <= '062020' and EMPENHO in %1")
                           .arg(empenhos)));
    const QString pagamentos = QStringLiteral("from TBCAIXA where MMAA <= '062020' and RD = 2 and OE = 1 and NEMP in ");
    EXPECT_EQ(pago, soma(QStringLiteral("select sum(VL_EMP) ") + pagamentos + empenhos +
                         QStringLiteral(" and TPLANCAMENTO = 1")) -
                        soma(QStringLiteral("select sum(VL_EMP) ") + pagamentos + empenhos +
                             QStringLiteral(" and TPLANCAMENTO = 2")));

    // A1R_: the revenue records ("2 ") carry the realised up to the
    // competência (55, 14): the unit's receipts of forecast codes less their reversals.
    Currency realizado;
    int receitas = 0;
    for (const QString& l : linhasArquivo(dir.filePath(QStringLiteral("A1R_202003.TXT"))))
        if (l.startsWith(QStringLiteral("2 "))) {
            ++receitas;
            realizado += valorSiai(l, 55);
        }
    EXPECT_GT(receitas, 0);
    const QString recebimentos =
        QStringLiteral("from TBCAIXA where MMAA <= '062020' and RD = 1 and OE = 1 and CODRECEITA in (select CODIGO "
                       "from TBLOARECEITA where ANOLOA = '2020') and CODCONTA in %1")
            .arg(kContas);
    const Currency realizadoSql =
        soma(QStringLiteral("select sum(VALOR) ") + recebimentos + QStringLiteral(" and TPLANCAMENTO = 1")) -
        soma(QStringLiteral("select sum(VALOR) ") + recebimentos + QStringLiteral(" and TPLANCAMENTO <> 1"));
    EXPECT_NE(realizadoSql, Currency());
    EXPECT_EQ(realizado, realizadoSql);

    // The annex-14 XML: June's commitments and liquidations of the unit.
    const QString xml = dir.filePath(QStringLiteral("372_062020_Anexo14.xml"));
    const ListaXml lidos = lerLista(xml, QStringLiteral("ListaEmpenho"), QStringLiteral("ValorEmpenho"));
    const QString junho = QStringLiteral("DATA between '2020-06-01' and '2020-06-30'");
    db::Database& b = BancoAno();
    EXPECT_GT(lidos.itens, 0);
    EXPECT_EQ(
        lidos.itens,
        b.value(QStringLiteral("select count(*) from TBEMPENHO where %1 and ORGAO in %2").arg(junho, kOrgaos)).asInt());
    EXPECT_EQ(lidos.soma,
              soma(QStringLiteral("select sum(VALOR) from TBEMPENHO where %1 and ORGAO in %2").arg(junho, kOrgaos)));
}

TEST_F(SiaiAnoGerado, ARunWithNothingToWriteSaysSoAndNeverSucceeds)
{
    struct Caso {
        const char* nome;
        const char* ano;
        const char* unidade;
        std::vector<const char*> caixas;
        bool pastaProtegida;
        std::function<QStringList(const QStringList& mensagens)> esperado;
        QStringList arquivos;        // left in the folder
        QStringList sql, desfazer{}; // the missing data, and back
    };
    const QString empenhos = QStringLiteral("14 - Empenhos, anulações e Pagamentos");
    const QString cpfGestor =
        BancoAno().value(QStringLiteral("select CPF_GESTOR from TBEMPRESA where UND_GESTORA = '201001'")).asString();
    ASSERT_FALSE(cpfGestor.isEmpty());
    const QString rcl = QStringLiteral("03 - Demonstrativo das Receitas Correntes Liquidas");
    const Caso casos[] = {
        {"nada marcado",
         "2020",
         "201001",
         {},
         false,
         [](const QStringList&) {
             return QStringList{kMsgSiaiAguarde, kMsgSiaiNadaMarcado};
         },
         {}},
        // A unit without organs: the annex is written with its frame alone and said to be empty.
        {"sem dados",
         "2020",
         "901001",
         {"CheckBox1D"},
         false,
         [](const QStringList&) {
             return QStringList{kMsgSiaiAguarde, kMsgSiaiSemRegistros.arg(QStringLiteral("01 - Despesa"))};
         },
         {QStringLiteral("A1D_202003.TXT")}},
        {"exercício fora",
         "2021",
         "201001",
         {"CheckBox3"},
         false,
         [rcl](const QStringList&) {
             return QStringList{kMsgSiaiAguarde, kMsgSiaiSemGerador.arg(2021).arg(rcl)};
         },
         {}},
        {"pasta protegida",
         "2020",
         "201001",
         {"CheckBox3"},
         true,
         [rcl](const QStringList& m) {
             // The reason comes from the file system; the message names the annex.
             EXPECT_EQ(m.size(), 2);
             EXPECT_TRUE(m.value(1).startsWith(kMsgSiaiFalha.arg(rcl, QString()))) << m.value(1).toStdString();
             return QStringList{kMsgSiaiAguarde, m.value(1)};
         },
         {}},
        // 2019's people file names the manager: without the CPF neither A14_ nor PES_.
        {"sem CPF do gestor (PES_)",
         "2019",
         "201001",
         {"CheckBox14"},
         false,
         [empenhos](const QStringList& m) {
             EXPECT_EQ(m.value(1), kMsgSiaiFalha.arg(empenhos, kMsgPessoasSemCpfGestor));
             return QStringList{kMsgSiaiAguarde, kMsgSiaiFalha.arg(empenhos, kMsgPessoasSemCpfGestor)};
         },
         {},
         {QStringLiteral("update TBEMPRESA set CPF_GESTOR = null where UND_GESTORA = '201001'")},
         {QStringLiteral("update TBEMPRESA set CPF_GESTOR = '%1' where UND_GESTORA = '201001'").arg(cpfGestor)}},
        // No ordering officer and no manager's CPF: the annex-14 pair would name nobody.
        {"sem CPF de ordenador",
         "2020",
         "201001",
         {"CheckBox14"},
         false,
         [empenhos](const QStringList& m) {
             EXPECT_EQ(m.size(), 2);
             EXPECT_TRUE(m.value(1).startsWith(kMsgSiaiFalha.arg(empenhos, QString()))) << m.value(1).toStdString();
             EXPECT_TRUE(m.value(1).contains(QStringLiteral("não é ordenador da despesa e o CPF do gestor")))
                 << m.value(1).toStdString();
             return QStringList{kMsgSiaiAguarde, m.value(1)};
         },
         {},
         {QStringLiteral("update TBORGAO set ORDENADOR = 'X' where ORDENADOR = 'S'"),
          QStringLiteral("update TBEMPRESA set CPF_GESTOR = null where UND_GESTORA = '201001'")},
         {QStringLiteral("update TBORGAO set ORDENADOR = 'S' where ORDENADOR = 'X'"),
          QStringLiteral("update TBEMPRESA set CPF_GESTOR = '%1' where UND_GESTORA = '201001'").arg(cpfGestor)}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        for (const QString& sql : c.sql)
            BancoAno().execute(sql);
        ctx().AnoExercicio = QString::fromLatin1(c.ano);
        ctx().UnidadeGestora = QString::fromLatin1(c.unidade);
        ScriptedInteraction ui;
        QTemporaryDir dir;
        // Root writes in any folder: a folder of a read-only file system stands for it.
        const QString pasta = c.pastaProtegida && geteuid() == 0 ? QStringLiteral("/proc") : dir.path();
        if (c.pastaProtegida)
            QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        TFrmSiaiRN janela(BancoAno());
        janela.show();
        escolherPastaECodigoSiai(janela, ui, pasta);
        // Annex 14's range: June, whose commitments name their ordering officers.
        janela.findChild<QDateEdit*>(QStringLiteral("DateTimePicker1"))->setDate(QDate(2020, 6, 1));
        janela.findChild<QDateEdit*>(QStringLiteral("DateTimePicker2"))->setDate(QDate(2020, 6, 30));
        for (const char* caixa : c.caixas)
            janela.caixa(QString::fromLatin1(caixa))->setChecked(true);
        ui.clear();
        QTest::mouseClick(botao(janela, "BitBtn3"), Qt::LeftButton);
        EXPECT_EQ(ui.messages(), c.esperado(ui.messages()));
        EXPECT_FALSE(ui.messages().contains(kMsgSiaiSucesso));
        EXPECT_EQ(QDir(pasta).entryList({QStringLiteral("*_202003*"), QStringLiteral("*.xml")}, QDir::Files),
                  c.arquivos);
        if (c.pastaProtegida)
            QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        for (const QString& sql : c.desfazer)
            BancoAno().execute(sql);
    }
}

// What the annex-14 XML pair would refuse halfway (a court code without a
// jurisdictional code, an ordering organ without its CPF, another organ
// without the manager's CPF that stands in for its officer, each refusal
// naming the CPF missing), and a court code that is another registered
// unit's, stop the run before its first file: the annex ticked before box 14
// is not written and the folder's older files stay as they were.
TEST_F(SiaiAnoGerado, CodesAndOrderingOfficersTheRunWouldRefuseStopItBeforeAnyFile)
{
    db::Database& b = BancoAno();
    const QString empenhos = QStringLiteral("14 - Empenhos, anulações e Pagamentos");
    const QString cpfGestor =
        b.value(QStringLiteral("select CPF_GESTOR from TBEMPRESA where UND_GESTORA = '201001'")).asString();
    ASSERT_FALSE(cpfGestor.isEmpty());
    // The organs of June's commitments and payments of the unit: the refusal
    // names one of them.
    QStringList orgaosJunho;
    const auto recusasJunho = [&](const QString& mensagem) {
        QStringList r;
        for (const QString& orgao : orgaosJunho)
            r << kMsgSiaiFalha.arg(empenhos, mensagem.arg(orgao));
        return r;
    };
    // The unit's organs as they are, to be put back.
    QStringList orgaosComoEram;
    db::Query o(b);
    o.setSql(QStringLiteral("select CODIGO, ORDENADOR, CPF from TBORGAO where UND_GESTORA = '201001'"));
    for (o.open(); !o.eof(); o.next())
        orgaosComoEram << QStringLiteral("update TBORGAO set ORDENADOR = '%2', CPF = '%3' where CODIGO = '%1'")
                              .arg(o.field(0).asString(), o.field(1).asString(), o.field(2).asString());
    db::Query q(b);
    q.setSql(QStringLiteral("select ORGAO from TBEMPENHO where DATA between '2020-06-01' and '2020-06-30' and ORGAO "
                            "in %1 union select e.ORGAO from TBCAIXA c join TBEMPENHO e on e.NEMP = c.NEMP where "
                            "c.DATAMOV between '2020-06-01' and '2020-06-30' and c.RD = 2 and c.OE = 1 and e.ORGAO in "
                            "%1")
                 .arg(kOrgaos));
    for (q.open(); !q.eof(); q.next())
        orgaosJunho << q.field(0).asString().trimmed();
    ASSERT_FALSE(orgaosJunho.isEmpty());

    struct Caso {
        const char* nome;
        const char* codigo;
        QStringList sql, desfazer;
        QStringList falhas; // the run's failure is one of these
    };
    const Caso casos[] = {
        {"código sem unidade jurisdicionada",
         "X038",
         {},
         {},
         {kMsgSiaiFalha.arg(empenhos, kMsgUnidadeSemJurisdicionado.arg(QStringLiteral("X038")))}},
        {"órgão sem ordenador nem CPF do gestor",
         "P038",
         {QStringLiteral("update TBORGAO set ORDENADOR = 'X' where ORDENADOR = 'S'"),
          QStringLiteral("update TBEMPRESA set CPF_GESTOR = null where UND_GESTORA = '201001'")},
         {QStringLiteral("update TBORGAO set ORDENADOR = 'S' where ORDENADOR = 'X'"),
          QStringLiteral("update TBEMPRESA set CPF_GESTOR = '%1' where UND_GESTORA = '201001'").arg(cpfGestor)},
         recusasJunho(kMsgGestorSemCpfOrdenador)},
        // The manager's CPF is there: it does not stand in for an ordering organ's.
        {"órgão ordenador sem CPF",
         "P038",
         {QStringLiteral("update TBORGAO set ORDENADOR = 'S', CPF = null where UND_GESTORA = '201001'")},
         orgaosComoEram,
         recusasJunho(kMsgOrdenadorSemCpf)},
        // A second unit registered under the court's code of the câmara.
        {"código de outra unidade",
         "C038",
         {QStringLiteral("insert into TBEMPRESA (CNPJ, RAZSOC, UND_GESTORA) values ('11222333000181', "
                         "'CAMARA MUNICIPAL DE TESTE', 'C038  ')")},
         {QStringLiteral("delete from TBEMPRESA where UND_GESTORA = 'C038  '")},
         {kMsgCodigoDeOutraUnidadeSiai.arg(QStringLiteral("C038"), QStringLiteral("C038"),
                                           QStringLiteral("CAMARA MUNICIPAL DE TESTE"))}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        for (const QString& sql : c.sql)
            b.execute(sql);
        // The files of an earlier run.
        QTemporaryDir dir;
        std::map<QString, QByteArray> antes;
        for (const QString& nome : {QStringLiteral("A1D_202003.TXT"), QStringLiteral("372_062020_Anexo14.xml"),
                                    QStringLiteral("55_062020_Anexo14.xml")}) {
            QFile f(dir.filePath(nome));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            antes[nome] = "de uma geração anterior: " + nome.toUtf8();
            f.write(antes[nome]);
        }
        ExecucaoSiai e(b, ctx());
        e.valores().pasta = dir.path();
        e.valores().codigoUnidade = QString::fromLatin1(c.codigo);
        e.valores().dataInicial = QDate(2020, 6, 1);
        e.valores().dataFinal = QDate(2020, 6, 30);
        QSet<QString> marcadas{QStringLiteral("CheckBox1D"), QStringLiteral("CheckBox14")};
        const ResultadoGeracaoSiai r = e.gerar(marcadas);
        EXPECT_TRUE(c.falhas.contains(r.falha)) << r.falha.toStdString();
        EXPECT_TRUE(r.arquivos.isEmpty());
        EXPECT_EQ(marcadas.size(), 2);
        std::map<QString, QByteArray> depois;
        for (const QString& nome : QDir(dir.path()).entryList(QDir::Files | QDir::Hidden)) {
            QFile f(dir.filePath(nome));
            EXPECT_TRUE(f.open(QIODevice::ReadOnly));
            depois[nome] = f.readAll();
        }
        EXPECT_EQ(depois, antes);
        for (const QString& sql : c.desfazer)
            b.execute(sql);
    }
}

} // namespace tavrin::test
