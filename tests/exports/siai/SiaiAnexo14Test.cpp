// SIAI annex 14 of 2018 and 2019 and its people file without a database:
// hand-made rows written and read back against the court's record lengths,
// the tables of the record fields, the numbering of the invoices apart, and
// what stops a run (an amount that does not fit, a unit code that is not one).
#include "LeituraSiai.h"
#include "core/Contexto.h"
#include "db/Database.h"
#include "exports/siai/Anexo14EmpenhosPagamentos.h"
#include "exports/siai/ExecucaoSiai.h"
#include "exports/siai/LayoutsAnexo14.h"
#include "exports/siai/PessoasSiai.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <tuple>

namespace tavrin::test {

namespace {

ValoresSiai valoresA14()
{
    ValoresSiai v;
    v.ano = 2019;
    v.bimestre = 3;
    v.competencia = QStringLiteral("062019");
    v.tipoArquivo = QStringLiteral("R");
    v.codigoUnidade = QStringLiteral("P038");
    v.nomeEntidade = QStringLiteral("PREFEITURA MUNICIPAL DE SÃO JOSÉ");
    v.momento = QDateTime(QDate(2019, 7, 3), QTime(9, 30, 0));
    return v;
}

// Two commitments (a person's with a procurement, a company's without),
// one liquidation with its invoice, a payment by cheque and automatic debit
// with its retention, an annulment, a liquidation reversal and a payment
// reversal.
MovimentoAnexo14 movimentoTeste()
{
    MovimentoAnexo14 m;
    EmpenhoA14 a;
    a.NEMP = 2000015;
    a.DATA = QDate(2019, 5, 6);
    a.VALOR = Currency::fromCents(123456);
    a.FORNECEDOR = QStringLiteral("00012345678909");
    a.TPCREDOR = 1;
    a.ORGAO = QStringLiteral("02001");
    a.FUNCAO = QStringLiteral("04");
    a.SUBFUNCAO = QStringLiteral("122");
    a.PROGRAMA = QStringLiteral("0001");
    a.ACAO = QStringLiteral("2001");
    a.NDESP = QStringLiteral("3371410000");
    a.FONTE = QStringLiteral("140");
    a.DETALHE_FT = QStringLiteral("0000");
    a.TPEMPENHO = QStringLiteral("2");
    a.NUMEROLICI = QStringLiteral("12019");
    a.TPLICI = QStringLiteral("06");
    a.HISTORICO = QStringLiteral("D'AGUA ") + QString(300, u'X');
    EmpenhoA14 b = a;
    b.NEMP = 2000016;
    b.FORNECEDOR = QStringLiteral("11222333000181");
    b.TPCREDOR = 2;
    b.ORGAO = QStringLiteral("02002");
    b.NDESP = QStringLiteral("9999990000");
    b.FONTE = QStringLiteral("111");
    b.TPEMPENHO = QStringLiteral("1");
    b.NUMEROLICI.clear();
    b.TPLICI.clear();
    b.HISTORICO = QStringLiteral("CURTO");
    m.empenhos = {a, b};
    m.empenhosPorNumero = {{a.NEMP, a}, {b.NEMP, b}};
    m.licitacoes[{QStringLiteral("12019"), QStringLiteral("06")}] = {QStringLiteral("06"), QDate(2019, 2, 1),
                                                                     QStringLiteral("4321")};
    m.cpfOrdenadorPorOrgao[QStringLiteral("02001")] = QStringLiteral("11144477735");
    m.cpfGestor = QStringLiteral("52998224725");
    m.cnpjEntidade = QStringLiteral("08123456000190");

    LiquidacaoA14 l;
    l.CODIGO = 77;
    l.EMPENHO = a.NEMP;
    l.PARCELA = 1;
    l.DATA = QDate(2019, 5, 10);
    l.VALOR = Currency::fromCents(100000);
    l.ORGAO = a.ORGAO;
    l.OPERADOR = QStringLiteral("ADM");
    l.NUMERONF = QStringLiteral("4567");
    l.SERIENF = QStringLiteral("1");
    l.TIPO_NF = 2;
    m.liquidacoes = {l};
    m.liquidacoesPorEmpenho[a.NEMP] = {l};

    CaixaA14 p;
    p.CODIGO = 501;
    p.CHAVE = 9;
    p.CODCONTA = 30;
    p.NEMP = a.NEMP;
    p.RD = 2;
    p.PARCELA = 1;
    p.DATAMOV = QDate(2019, 5, 20);
    p.VALOR = Currency::fromCents(90000);
    p.VL_EMP = Currency::fromCents(100000);
    p.RETENCAO = QStringLiteral("N");
    p.CHEQUE = QStringLiteral("123456");
    p.DOC_DEBAUT = QStringLiteral("DEB98765432");
    p.HISTORICO = QStringLiteral("PAGAMENTO");
    CaixaA14 r = p;
    r.RD = 1;
    r.CHAVE = 40;
    r.RETENCAO = QStringLiteral("S");
    r.VALOR = Currency::fromCents(10000);
    r.CHEQUE.clear();
    r.DOC_DEBAUT.clear();
    m.pagamentos = {p, r};
    m.contas[30] = {QStringLiteral("001"), QStringLiteral("1234X"), QStringLiteral("55667"), std::nullopt};
    m.contas[40] = {{}, {}, {}, 2};

    m.anulacoes = {{5, b.NEMP, 0, b.ORGAO, QDate(2019, 6, 1), Currency::fromCents(-500), QStringLiteral("ERRO")}};
    m.estornosLiquidacao = {{6, a.NEMP, 77, a.ORGAO, QDate(2019, 6, 2), Currency::fromCents(700), {}}};
    CaixaA14 e = p;
    e.CODIGO = 502;
    e.CHEQUE = QStringLiteral("123456");
    e.DOC_DEBAUT.clear();
    e.VL_EMP = Currency::fromCents(100000);
    m.estornosPagamento = {e};
    m.documentosPagamento[{a.NEMP, 1}] = {true, false};
    return m;
}

QStringList arquivos(const QString& pasta)
{
    return QDir(pasta).entryList(QDir::Files | QDir::Hidden);
}

} // namespace

TEST(SiaiAnexo14, EveryLayoutIsContiguousAndHasTheCourtsLength)
{
    struct Caso {
        const RecordLayout* layout;
        int comprimento;
    };
    const Caso casos[] = {{&kCabecalhoA14, 419},  {&kRegistro10A14_2019, 460}, {&kRegistro10A14_2018, 460},
                          {&kRegistro20A14, 460}, {&kRegistro21A14_2019, 480}, {&kRegistro21A14_2018, 460},
                          {&kRegistro30A14, 460}, {&kRegistro04A14, 460},      {&kRegistro50A14, 460},
                          {&kRegistro60A14, 460}, {&kCabecalhoPES, 418},       {&kRegistroPessoaPES, 418}};
    for (const Caso& c : casos) {
        EXPECT_EQ(c.layout->comprimento, c.comprimento) << c.layout->nome.toStdString();
        EXPECT_TRUE(conferirLayout(*c.layout).isEmpty()) << conferirLayout(*c.layout).join(u'\n').toStdString();
    }
}

TEST(SiaiAnexo14, TheFieldTables)
{
    for (const auto& [tipo, modalidade] : {std::pair{"0", "0042"},
                                           {"01", "0001"},
                                           {"06", "0036"},
                                           {"07", "0036"},
                                           {"8", "0037"},
                                           {"10", "0007"},
                                           {"13", "0033"},
                                           {"14", "0042"},
                                           {"", "0042"},
                                           {"X", "0042"}})
        EXPECT_EQ(modalidadeLicitacaoSiai(QString::fromLatin1(tipo)), QString::fromLatin1(modalidade)) << tipo;
    for (const auto& [fonte, grupo, f2018] : {std::tuple{"140", "002", 79},
                                              {"240", "002", 80},
                                              {"111", "001", 1},
                                              {"112", "006", 18},
                                              {"115", "005", 19},
                                              {"001", "001", 0},
                                              {"090", "001", 0},
                                              {"450", "001", 6},
                                              {"212", "001", 14}}) {
        EXPECT_EQ(grupoRecursoSiai(QString::fromLatin1(fonte)), QString::fromLatin1(grupo)) << fonte;
        EXPECT_EQ(fonteSiai2018(QString::fromLatin1(fonte)), f2018) << fonte;
    }
    for (const auto& [ndesp, elemento] :
         {std::pair{"3371410000", "337100"}, {"9999990000", "900000"}, {"3390300001", "339030"}})
        EXPECT_EQ(elementoDespesaSiai(QString::fromLatin1(ndesp)), QString::fromLatin1(elemento));
    EXPECT_EQ(tipoEmpenhoSiai(QStringLiteral("1")) + tipoEmpenhoSiai(QStringLiteral("2")) +
                  tipoEmpenhoSiai(QStringLiteral("3")),
              QStringLiteral("OEG"));
    for (const auto& [dia, dias] :
         {std::pair{QDate(2019, 12, 31), 1}, {QDate(2020, 1, 10), 10}, {QDate(2019, 7, 3), 1}, {QDate(2020, 3, 1), 61}})
        EXPECT_EQ(diasAposExercicioSiai(2019, dia), dias) << dia.toString().toStdString();
}

TEST(SiaiAnexo14, AnEmptyBimesterHasTheHeaderAndTheTrailer)
{
    QTemporaryDir dir;
    const ValoresSiai v = valoresA14();
    const QString caminho = arquivoAnexoSiai(dir.path(), QStringLiteral("A14_"), v.periodo());
    escreverAnexo14(caminho, v, 2019, MovimentoAnexo14{}, {});
    const QStringList ls = linhasArquivo(caminho);
    ASSERT_EQ(ls.size(), 2);
    EXPECT_EQ(ls[0].left(51), QStringLiteral("00A14_201903201903R03/07/201909:30:00P038PREFEITURA"));
    EXPECT_EQ(ls[0].mid(41, 100), v.nomeEntidade.leftJustified(100));
    EXPECT_EQ(ls[0].mid(141, 2), QStringLiteral("  "));
    EXPECT_EQ(ls[0].mid(143, 100), QStringLiteral("QUINTALEVA").leftJustified(100));
    EXPECT_EQ(ls[0].right(176), QString(166, u' ') + QStringLiteral("0000000001"));
    EXPECT_EQ(ls[1], QStringLiteral("90") + QString(448, u' ') + QStringLiteral("0000000002"));
    lerArquivoTabelado(caminho, kTabelaA14_2019);
}

TEST(SiaiAnexo14, EachRecordFromItsRowsAndTheInvoicesNumberedApart)
{
    for (const int edicao : {2019, 2018}) {
        SCOPED_TRACE(edicao);
        QTemporaryDir dir;
        ValoresSiai v = valoresA14();
        v.momento = QDateTime(QDate(2020, 1, 10), QTime(8, 0, 0));
        const QString caminho = arquivoAnexoSiai(dir.path(), QStringLiteral("A14_"), v.periodo());
        const MovimentoAnexo14 m = movimentoTeste();
        escreverAnexo14(caminho, v, edicao, m, {{QStringLiteral("ADM"), QStringLiteral("98765432100")}});
        auto r = lerArquivoTabelado(caminho, edicao == 2019 ? kTabelaA14_2019 : kTabelaA14_2018);
        // 2 + two commitments, a liquidation, two treasury rows, an annulment and two reversals.
        EXPECT_EQ(r[QStringLiteral("90")].front().right(10), QStringLiteral("0000000010"));
        ASSERT_EQ(r[QStringLiteral("10")].size(), 2);
        ASSERT_EQ(r[QStringLiteral("21")].size(), 1);
        ASSERT_EQ(r[QStringLiteral("30")].size(), 2);

        const QString e1 = r[QStringLiteral("10")][0], e2 = r[QStringLiteral("10")][1];
        EXPECT_EQ(e1.mid(8, 20), QStringLiteral("00000000000002000015"));
        EXPECT_EQ(e1.mid(28, 4) + e1.mid(32, 10) + e1.mid(42, 10), QStringLiteral("00360000004321") + "01/02/2019");
        EXPECT_EQ(e1.mid(67, 1), QStringLiteral("E"));
        EXPECT_EQ(e1.mid(92, 15), QStringLiteral("000012345678909")); // a person: "0", three zeros and the CPF
        EXPECT_EQ(e1.mid(107, 5) + e1.mid(112, 6) + e1.mid(118, 5), QStringLiteral("02001      04122"));
        EXPECT_EQ(e1.mid(123, 10), QStringLiteral("0000102001"));
        EXPECT_EQ(e1.mid(133, 8), QStringLiteral("33710000"));
        EXPECT_EQ(e1.mid(141, 11), edicao == 2019 ? QStringLiteral("  11400000 ") : QStringLiteral("00107900000"));
        EXPECT_EQ(e1.mid(152, 14), QStringLiteral("11144477735002"));
        EXPECT_EQ(e1.mid(166, 255), (QStringLiteral("D AGUA ") + QString(247, u'X')).leftJustified(255));
        EXPECT_EQ(e1.mid(421, 5), QStringLiteral("00010"));
        EXPECT_EQ(valorNaLinha(e1, 79), Currency::fromCents(123456));
        // No procurement: "other" modality, no receipt, no date; the manager orders it.
        EXPECT_EQ(e2.mid(28, 24), QStringLiteral("00420000000000          "));
        EXPECT_EQ(e2.mid(92, 15), QStringLiteral("111222333000181"));
        EXPECT_EQ(e2.mid(133, 6), QStringLiteral("900000"));
        EXPECT_EQ(e2.mid(152, 14), QStringLiteral("52998224725001"));

        const QString l = r[QStringLiteral("20")].front();
        EXPECT_EQ(l.mid(128, 11), QStringLiteral("98765432100")); // the legacy operator's CPF
        const QString n = r[QStringLiteral("21")].front();
        const int p = edicao == 2019 ? 28 : 8; // 2018 has no commitment number
        EXPECT_EQ(n.mid(p, 15 + 4 + 9 + 3 + 10 + 1),
                  QStringLiteral("000000000000077000200000456700") + "1" + QString(10, u' ') + "0");
        EXPECT_EQ(n.mid(p + 41, 44), QString(44, u'0'));
        EXPECT_EQ(n.right(10), QStringLiteral("0000000001"));

        // Cheque and automatic debit: the debit; the retention: the entity and its account's kind.
        const QString pg = r[QStringLiteral("30")][0], rt = r[QStringLiteral("30")][1];
        EXPECT_EQ(pg.mid(43, 20), QStringLiteral("00000000000000005019"));
        EXPECT_EQ(pg.mid(74, 15), QStringLiteral("000000000000077"));
        EXPECT_EQ(pg.mid(90, 21), QStringLiteral("0011234X 55667       "));
        EXPECT_EQ(pg.mid(111, 13), QStringLiteral("001DEB9876543"));
        EXPECT_EQ(pg.mid(134, 15), QStringLiteral("000012345678909"));
        EXPECT_EQ(pg.mid(163, 14), QStringLiteral("00098765432100"));
        EXPECT_EQ(rt.mid(134, 15), QStringLiteral("108123456000190"));
        EXPECT_EQ(rt.mid(163, 3), QStringLiteral("002"));
        EXPECT_EQ(valorNaLinha(rt, 150), Currency::fromCents(10000));

        EXPECT_EQ(valorNaLinha(r[QStringLiteral("04")].front(), 68), Currency::fromCents(-500));
        EXPECT_EQ(r[QStringLiteral("50")].front().mid(69, 12), QStringLiteral("6           "));
        // The reversed payment was by cheque: the reversal's cheque, at the gross amount.
        const QString ep = r[QStringLiteral("60")].front();
        EXPECT_EQ(ep.mid(69, 22), QStringLiteral("123456    5029        "));
        EXPECT_EQ(valorNaLinha(ep, 93), Currency::fromCents(100000));
    }
}

TEST(SiaiAnexo14, AnAmountThatDoesNotFitStopsTheFileAndNamesTheField)
{
    QTemporaryDir dir;
    const ValoresSiai v = valoresA14();
    MovimentoAnexo14 m = movimentoTeste();
    m.empenhos[1].VALOR = Currency::fromUnits(1000000000000); // one trillion
    try {
        escreverAnexo14(arquivoAnexoSiai(dir.path(), QStringLiteral("A14_"), v.periodo()), v, 2019, m, {});
        ADD_FAILURE() << "one trillion should not fit";
    } catch (const FalhaArquivo& f) {
        for (const char* parte : {"A14_", "registro 10", "Valor", "registro 3"})
            EXPECT_TRUE(f.motivo().contains(QString::fromUtf8(parte))) << f.motivo().toStdString();
    }
    EXPECT_TRUE(arquivos(dir.path()).isEmpty());
}

TEST(SiaiAnexo14, PeopleFileRecordsAndTheInstallationsTables)
{
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("siai-pessoas-2019.txt")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("# CPF;nome\n00011122233;FULANO DE TAL\n\n");
    f.close();
    QFile o(dir.filePath(QStringLiteral("siai-operadores.txt")));
    ASSERT_TRUE(o.open(QIODevice::WriteOnly));
    o.write("ADM;98765432100\n");
    o.close();
    EXPECT_EQ(lerOperadoresSiai(dir.path()), (std::map<QString, QString>{{"ADM", "98765432100"}}));
    EXPECT_TRUE(lerOperadoresSiai(dir.filePath(QStringLiteral("nada"))).empty());
    const std::vector<PessoaSiai> fixas = lerPessoasFixasSiai(dir.path(), 2019);
    ASSERT_EQ(fixas.size(), 1u);
    EXPECT_TRUE(lerPessoasFixasSiai(dir.path(), 2018).empty());

    std::vector<PessoaSiai> pessoas{{QStringLiteral("1"), QStringLiteral("08123456000190"), QStringLiteral("ENTIDADE")},
                                    fixas.front()};
    pessoas.push_back({QStringLiteral("0"), QStringLiteral("52998224725"), QStringLiteral("GESTOR"), true});
    const ValoresSiai v = valoresA14();
    const QString caminho = arquivoAnexoSiai(dir.path(), QStringLiteral("PES_"), v.periodo());
    escreverPessoasSiai(caminho, v, pessoas);
    auto r = lerArquivoTabelado(caminho, kTabelaPES);
    EXPECT_TRUE(r[QStringLiteral("0")].front().startsWith(QStringLiteral("0PES_201903R03/07/201909:30:00P038PREF")));
    ASSERT_EQ(r[QStringLiteral("1")].size(), 3);
    EXPECT_EQ(r[QStringLiteral("1")][0].left(117), QStringLiteral("1108123456000190ENTIDADE").leftJustified(116) + "0");
    EXPECT_EQ(r[QStringLiteral("1")][1].left(117),
              QStringLiteral("1000011122233   FULANO DE TAL").leftJustified(116) + "0");
    EXPECT_EQ(r[QStringLiteral("1")][2].mid(116, 1), QStringLiteral("1"));
    EXPECT_EQ(r[QStringLiteral("9")].front(), QStringLiteral("9") + QString(407, u' ') + QStringLiteral("0000000005"));
}

TEST(SiaiAnexo14, AUnitCodeThatIsNotOneIsRefusedBeforeAnyFileOrQuery)
{
    db::Database semConexao; // any query would throw
    QTemporaryDir dir;
    ContextoTrabalho c;
    c.AnoExercicio = QStringLiteral("2019");
    c.CompetenciaAtual = QStringLiteral("062019");
    c.UnidadeGestora = QStringLiteral("P038  ");
    for (const char* codigo : {"01';", "P03", "P0381", "P 38"}) {
        ExecucaoSiai e(semConexao, c);
        e.valores().pasta = dir.path();
        e.valores().codigoUnidade = QString::fromLatin1(codigo);
        QSet<QString> marcadas{QStringLiteral("CheckBox14")};
        EXPECT_EQ(e.gerar(marcadas).falha, kMsgCodigoUnidadeSiai) << codigo;
        EXPECT_EQ(marcadas.size(), 1);
    }
    EXPECT_TRUE(arquivos(dir.path()).isEmpty());
}

} // namespace tavrin::test
