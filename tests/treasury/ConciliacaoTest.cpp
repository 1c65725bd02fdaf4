// Bank reconciliation: the .bbt statement import, the register's items and
// marker items, and the carry-over.
#include "ConciliacaoTeste.h"
#include "EsperaOutraConexao.h"
#include "core/Windows1252.h"

#include <algorithm>
#include <thread>

namespace tavrin::test {

namespace {

// ---- the .bbt reader

TEST_F(Conciliacoes, ReaderTakesEachFieldFromItsPlace)
{
    struct Caso {
        const char* linha;
        const char *data, *documento, *codigo, *descricao, *valor, *tipo;
    };
    const Caso casos[] = {
        {"X;12345;X;05032021;X;X;X;CHQ00000000001234;101;CHEQUE COMPENSADO;15000;D;", "05/03/2021", "00000001234",
         "101", "CHEQUE COMPENSADO", "150,00", "D"},
        {"X;12345;X;06032021;X;X;X;DOC00000000009999;870;DEPOSITO;000000012345;C;resto;ignorado", "06/03/2021",
         "00000009999", "870", "DEPOSITO", "123,45", "C"},
        {"X;12345;X;29022020;X;X;X;CURTO;000;;0;;", "29/02/2020", "", "000", "", "0,00", ""},
    };
    for (const Caso& c : casos) {
        const ExtratoBbt e = lerExtratoBbt(QByteArray(c.linha));
        ASSERT_EQ(e.linhas.size(), 1u) << c.linha;
        const LinhaExtrato& l = e.linhas[0];
        EXPECT_EQ(e.conta, QStringLiteral("12345"));
        EXPECT_EQ(l.DATA.toString(QStringLiteral("dd/MM/yyyy")), QString::fromLatin1(c.data)) << c.linha;
        EXPECT_EQ(l.DOCUMENTO, QString::fromLatin1(c.documento)) << c.linha;
        EXPECT_EQ(l.COD_LANCAMENTO, QString::fromLatin1(c.codigo)) << c.linha;
        EXPECT_EQ(l.DESC_LANCAMENTO, QString::fromLatin1(c.descricao)) << c.linha;
        EXPECT_EQ(l.VALOR.format(), QString::fromLatin1(c.valor)) << c.linha;
        EXPECT_EQ(l.TIPO, QString::fromLatin1(c.tipo)) << c.linha;
    }

    // Windows-1252 text, CRLF or LF alike, trailing empty lines skipped.
    const ExtratoBbt crlf = lerExtratoBbt(fixture());
    QByteArray lf = fixture();
    lf.replace("\r\n", "\n");
    const ExtratoBbt soLf = lerExtratoBbt(lf + "\n\n");
    ASSERT_EQ(crlf.linhas.size(), 8u);
    ASSERT_EQ(soLf.linhas.size(), 8u);
    EXPECT_EQ(crlf.linhas[2].DESC_LANCAMENTO, QStringLiteral("DEPÓSITO EM DINHEIRO"));
    EXPECT_EQ(crlf.linhas[3].DESC_LANCAMENTO, QStringLiteral("TARIFA MANUTENÇÃO"));
    EXPECT_EQ(crlf.linhas[4].DESC_LANCAMENTO, QStringLiteral("TED RECEBIDA – FUNDEB")); // 0x96, not Latin-1
    EXPECT_EQ(soLf.linhas[4].DESC_LANCAMENTO, crlf.linhas[4].DESC_LANCAMENTO);
}

TEST_F(Conciliacoes, AMalformedLineRefusesTheFileNamingTheLine)
{
    const QList<QByteArray> original = fixture().split('\n');
    struct Caso {
        int linha; // 1-based line to damage
        QByteArray de, para;
    };
    const Caso casos[] = {
        {7, ";D;\r", ";D\r"}, // eleven ';'-terminated fields
        {7, ";D;\r", "\r"},
        {3, "08032021", "31022021"},
        {3, "08032021", "8032021"},
        {4, "1250", "12a45"},
        {4, "1250", ""},
        {5, ";C;", ";CD;"},
        {2, "CHEQUE COMPENSADO", "CHEQUE COMPENSADO CHEQUE COMPENSADO CHEQUE COMPENSADO"},
        {2, ";101;", ";101101;"},
        // Control characters in any field read, a lone CR included.
        {2, "CHEQUE COMPENSADO", QByteArray("CHEQUE\0COMPENSADO", 17)},
        {2, "CHEQUE COMPENSADO", "CHEQUE\rCOMPENSADO"},
        {5, "X;12345;",
         "X;12\x1b"
         "345;"},
        {6, ";101;",
         ";1\x01"
         "01;"},
        {8, ";C;\r", ";C\x1f;\r"},
    };
    for (const Caso& c : casos) {
        QList<QByteArray> linhas = original;
        ASSERT_TRUE(linhas[c.linha - 1].contains(c.de)) << c.linha;
        linhas[c.linha - 1].replace(c.de, c.para);
        try {
            lerExtratoBbt(linhas.join('\n'));
            ADD_FAILURE() << "accepted: " << linhas[c.linha - 1].toStdString();
        } catch (const ErroLinhaExtrato& e) {
            EXPECT_EQ(e.linha(), c.linha) << e.motivo().toStdString();
        }
    }
    try {
        lerExtratoBbt(QByteArray("X;12345;X;05032021;X;X;X;CHQ00000000001234;101;CHEQUE\0;15000;D;", 63));
        ADD_FAILURE() << "accepted a NUL";
    } catch (const ErroLinhaExtrato& e) {
        EXPECT_EQ(e.motivo(), QStringLiteral("o campo 10 contém o caractere de controle 0x00."));
    }
    // A TAB is text; after the twelfth ';' nothing is read.
    const ExtratoBbt tab =
        lerExtratoBbt("X;12345;X;05032021;X;X;X;CHQ00000000001234;101;CHEQUE\tCOMPENSADO;15000;D;\x01");
    ASSERT_EQ(tab.linhas.size(), 1u);
    EXPECT_EQ(tab.linhas[0].DESC_LANCAMENTO, QStringLiteral("CHEQUE\tCOMPENSADO"));
    // An empty line in the middle is a malformed line too.
    QList<QByteArray> comVazia = original;
    comVazia.insert(3, QByteArray());
    try {
        lerExtratoBbt(comVazia.join('\n'));
        ADD_FAILURE() << "accepted an empty line";
    } catch (const ErroLinhaExtrato& e) {
        EXPECT_EQ(e.linha(), 4);
    }
}

// ---- the import

TEST_F(Conciliacoes, ImportReplacesTheMonthAndARefusedFileKeepsTheEarlierLines)
{
    ResultadoImportacao r = importar(fixture());
    ASSERT_TRUE(r.importado) << r.mensagem.toStdString();
    EXPECT_EQ(r.mensagem, kMsgImportacaoExtratoConcluida);
    const QStringList primeira = linhasImportadas();
    ASSERT_EQ(primeira.size(), 8);
    EXPECT_TRUE(primeira.contains(QStringLiteral("10 05/03/2021 00000001234 101 150,00 D")));
    EXPECT_EQ(banco()
                  .value(QStringLiteral("select DESC_LANCAMENTO from TBCONFCONCILIACAO where COD_LANCAMENTO = "
                                        "'976'"))
                  .asString(),
              QStringLiteral("TED RECEBIDA – FUNDEB"));

    // Again: one copy. Another account's lines and another month's stay.
    banco().execute(QStringLiteral("insert into TBCONFCONCILIACAO (CODCONTA, DOCUMENTO, MMAA, VALOR, DATA) values "
                                   "(10, '1', '022021', 1, '2021-02-01')"));
    banco().execute(QStringLiteral("insert into TBCONFCONCILIACAO (CODCONTA, DOCUMENTO, MMAA, VALOR, DATA) values "
                                   "(30, '1', '032021', 1, '2021-03-01')"));
    ASSERT_TRUE(importar(fixture()).importado);
    EXPECT_EQ(contar(QStringLiteral("select count(*) from TBCONFCONCILIACAO where CODCONTA = 10 and MMAA = "
                                    "'032021'")),
              8);
    EXPECT_EQ(contar(QStringLiteral("select count(*) from TBCONFCONCILIACAO")), 10);

    struct Caso {
        QByteArray de, para;
        QString conta, mensagem;
    };
    const QString erro7 = kMsgErroImportacaoExtrato + QStringLiteral("\rLinha 7: ");
    const Caso casos[] = {
        {"25032021;X;X;X;CHQ00000000001241;101;CHEQUE COMPENSADO;7500;D;", "25032021;X;X;X;CHQ;101;X;7500;D", "10",
         erro7},
        {"25032021", "31022021", "10", erro7},
        {";7500;D;\r\nX;12345;X;31", ";75a0;D;\r\nX;12345;X;31", "10", erro7},
        {"CHQ00000000001241;101;CHEQUE COMPENSADO;", QByteArray("CHQ00000000001241;101;CHEQUE\0COMPENSADO;", 40), "10",
         erro7 + QStringLiteral("o campo 10 contém o caractere de controle 0x00.")},
        {"X;12345;", "X;54321;", "10", mensagemExtratoOutraConta(QStringLiteral("12345"))},
        {"X;12345;", "X;22222;", "11", kMsgBancoNaoImportado},
        {"X;12345;", "X;33333;", "30", kMsgContaNaoLocalizadaExtrato}, // another work group
        {"", "", "1O", kMsgContaNaoLocalizadaExtrato},
        {"", "", "99", kMsgContaNaoLocalizadaExtrato},
    };
    const QStringList antes = linhasImportadas();
    for (const Caso& c : casos) {
        QByteArray conteudo = fixture();
        if (!c.de.isEmpty()) {
            ASSERT_TRUE(conteudo.contains(c.de)) << c.de.toStdString();
            conteudo.replace(c.de, c.para);
        }
        r = importar(conteudo, c.conta);
        EXPECT_FALSE(r.importado);
        EXPECT_TRUE(r.mensagem.startsWith(c.mensagem)) << r.mensagem.toStdString();
        EXPECT_EQ(linhasImportadas().size(), 10) << c.para.toStdString();
        EXPECT_EQ(linhasImportadas(), antes) << c.para.toStdString();
    }
    EXPECT_EQ(importarExtratoBbt(banco(), QStringLiteral("10"), pasta_.filePath(QStringLiteral("nada.bbt")),
                                 ctx_.competencia, 1, ctx_.operador, ctx_.hoje)
                  .mensagem,
              kMsgFalhaLeituraExtrato);
}

TEST_F(Conciliacoes, AUtf8StatementIsReadAsUtf8AndAnAnsiOneAsWindows1252)
{
    const QByteArray ansi = fixture();
    const QByteArray utf8 = textoWindows1252(ansi).toUtf8();
    ASSERT_NE(ansi, utf8);
    // Bytes that are not UTF-8 make the whole file Windows-1252, even where
    // a line alone would be valid UTF-8.
    QByteArray misto = ansi;
    misto.replace("TARIFA ", "TARIFA \xc3\xa9 ");
    struct Caso {
        const char* nome;
        QByteArray conteudo;
        QString deposito, tarifa;
    };
    const Caso casos[] = {
        {"ansi", ansi, QStringLiteral("DEPÓSITO EM DINHEIRO"), QStringLiteral("TARIFA MANUTENÇÃO")},
        {"utf-8", utf8, QStringLiteral("DEPÓSITO EM DINHEIRO"), QStringLiteral("TARIFA MANUTENÇÃO")},
        {"utf-8 com BOM", "\xef\xbb\xbf" + utf8, QStringLiteral("DEPÓSITO EM DINHEIRO"),
         QStringLiteral("TARIFA MANUTENÇÃO")},
        {"ansi que parece utf-8", misto, QStringLiteral("DEPÓSITO EM DINHEIRO"),
         QStringLiteral("TARIFA Ã© MANUTENÇÃO")},
    };
    for (const Caso& c : casos) {
        const ResultadoImportacao r = importar(c.conteudo);
        ASSERT_TRUE(r.importado) << c.nome << ": " << r.mensagem.toStdString();
        EXPECT_EQ(r.linhas, 8) << c.nome;
        const auto descricao = [&](const char* codigo) {
            return banco()
                .value(QStringLiteral("select DESC_LANCAMENTO from TBCONFCONCILIACAO where COD_LANCAMENTO = :c"),
                       {{"c", QString::fromLatin1(codigo)}})
                .asString();
        };
        EXPECT_EQ(descricao("870"), c.deposito) << c.nome;
        EXPECT_EQ(descricao("170"), c.tarifa) << c.nome;
        EXPECT_EQ(descricao("976"), QStringLiteral("TED RECEBIDA – FUNDEB")) << c.nome;
    }
}

// ---- the register

// Markers go to the accounts of every work group, whichever group runs it:
// here work group 3 marks account 10 of group 1 and its own 30.
TEST_F(Conciliacoes, MarkersForEveryWorkGroupsAccountsWithoutItemsOnTheMonthsLastDay)
{
    ctx_.competencia = QStringLiteral("022024");
    ItemConciliacao outro = item("000777", "10.00", 11);
    outro.DTCONCILIACAO = QDate(2024, 2, 29);
    outro.DTDOCUMENTO = QDate(2024, 2, 1);
    gravarItemConciliacao(banco(), outro, ctx_);
    ContextoConciliacao grupo3 = ctx_;
    grupo3.grupoTrabalho = 3;
    EXPECT_EQ(incluirMarcadoresConciliacao(banco(), grupo3), 2); // 10 and 30: 11 has an item

    EXPECT_EQ(incluirMarcadoresConciliacao(banco(), ctx_), 0);
    db::Query q(banco());
    q.setSql(QStringLiteral("select PCONTAS, TIPO, VALOR, DTCONCILIACAO, DTDOCUMENTO, CHEQUE, DESCRICAO from "
                            "TBCONCILIACAO where TIPO = '1' order by PCONTAS"));
    q.open();
    QStringList marcadores;
    for (; !q.eof(); q.next())
        marcadores << QStringList{q.field(QStringLiteral("PCONTAS")).asString(),
                                  q.field(QStringLiteral("VALOR")).asCurrency().format(),
                                  q.field(QStringLiteral("DTCONCILIACAO")).asDate().toString(u"dd/MM/yyyy"),
                                  q.field(QStringLiteral("DTDOCUMENTO")).asDate().toString(u"dd/MM/yyyy"),
                                  q.field(QStringLiteral("CHEQUE")).asString(),
                                  q.field(QStringLiteral("DESCRICAO")).asString()}
                          .join(u' ');
    // February's markers on the 28th, also in a leap year.
    EXPECT_EQ(marcadores, (QStringList{"10 0,00 28/02/2024 28/02/2024 000000 SALDO CONFORME EXTRATO",
                                       "30 0,00 28/02/2024 28/02/2024 000000 SALDO CONFORME EXTRATO"}));

    // Deleting takes every work group's markers and keeps every other item.
    EXPECT_EQ(excluirMarcadoresConciliacao(banco(), ctx_), 2);
    EXPECT_EQ(contar(QStringLiteral("select count(*) from TBCONCILIACAO where TIPO = '1'")), 0);
    EXPECT_EQ(contar(QStringLiteral("select count(*) from TBCONCILIACAO")), 1);

    // The other months' last days, February's outside a leap year.
    for (const auto& [competencia, dia] :
         {std::pair{"022023", QDate(2023, 2, 28)}, std::pair{"042021", QDate(2021, 4, 30)},
          std::pair{"122021", QDate(2021, 12, 31)}}) {
        ctx_.competencia = QString::fromLatin1(competencia);
        ASSERT_EQ(incluirMarcadoresConciliacao(banco(), ctx_), 3) << competencia;
        EXPECT_EQ(banco()
                      .value(QStringLiteral("select max(DTCONCILIACAO) from TBCONCILIACAO where MMAA = :m"),
                             {{"m", ctx_.competencia}})
                      .asDate(),
                  dia)
            << competencia;
    }
}

TEST_F(Conciliacoes, SaveRefusesDuplicatesButNotTheItemItself)
{
    const int primeiro = gravarItemConciliacao(banco(), item("000123", "50.00"), ctx_);
    EXPECT_EQ(primeiro, 1);
    struct Caso {
        ItemConciliacao item;
        QStringList mensagens;
    };
    ItemConciliacao documento = item("", "50.00");
    documento.DOCUMENTO = QStringLiteral("00000000555");
    gravarItemConciliacao(banco(), documento, ctx_);
    ItemConciliacao semData = item("000999", "1.00");
    semData.DTDOCUMENTO = {};
    const std::vector<Caso> casos{
        {item("000123", "50.00"), {kMsgChequeDuplicado, kMsgInformacoesInvalidas}},
        {documento, {kMsgDocumentoDuplicado, kMsgInformacoesInvalidas}},
        {semData, {kMsgInformacoesInvalidas}},
    };
    for (const Caso& c : casos) {
        try {
            gravarItemConciliacao(banco(), c.item, ctx_);
            ADD_FAILURE() << c.item.CHEQUE.toStdString();
        } catch (const RecusaConciliacao& e) {
            EXPECT_EQ(e.mensagens(), c.mensagens);
        }
    }
    // Other value, other account, or another competência: no duplicate.
    EXPECT_EQ(gravarItemConciliacao(banco(), item("000123", "50.01"), ctx_), 3);
    EXPECT_EQ(gravarItemConciliacao(banco(), item("000123", "50.00", 11), ctx_), 4);

    // Altering item 1 with only its document changed: it is not its own duplicate.
    ItemConciliacao alterado = item("000123", "50.00");
    alterado.DOCUMENTO = QStringLiteral("12");
    alterado.DESCRICAO = QStringLiteral("ALTERADO");
    EXPECT_EQ(gravarItemConciliacao(banco(), alterado, ctx_, 1, {QStringLiteral("000123"), QString()}), 1);
    EXPECT_EQ(banco().value(QStringLiteral("select DESCRICAO from TBCONCILIACAO where CODIGO = 1")).asString(),
              QStringLiteral("ALTERADO"));
    EXPECT_EQ(contar(QStringLiteral("select count(*) from TBCONCILIACAO")), 4);

    // Items of an earlier document month cannot be altered.
    EXPECT_EQ(checarAlteracaoConciliacao(QDate(2021, 2, 28), ctx_.competencia), kMsgConciliacaoOutraCompetencia);
    EXPECT_EQ(checarAlteracaoConciliacao(QDate(2021, 3, 1), ctx_.competencia), QString());
    EXPECT_EQ(checarDataConciliacao(QString(), ctx_.competencia), kMsgDataConciliacaoFora);
    EXPECT_EQ(checarDataConciliacao(QStringLiteral("31/04/2021"), ctx_.competencia), kMsgDataConciliacaoFora);
    EXPECT_EQ(checarDataConciliacao(QStringLiteral("31/03/2021"), ctx_.competencia), QString());
    EXPECT_EQ(checarDataDocumento(QDate(2021, 4, 1), ctx_.competencia), kMsgDataDocumentoMaior);
    EXPECT_EQ(checarDataDocumento(QDate(2020, 12, 1), ctx_.competencia), QString());
}

// An item's "Conta" is a bank its work group's list offers: an active bank
// account of the session's group. Another group's bank, an inactive one and
// a code the chart lacks are refused naming the field and what it takes;
// the other group's bank is taken from a session of its own group.
TEST_F(Conciliacoes, AnItemTakesOnlyABankItsWorkGroupsListOffers)
{
    const int grupo30 = contar(QStringLiteral("select GRUPO_CONTA from TBPCONTAS where CODIGO = 30"));
    ASSERT_NE(grupo30, ctx_.grupoTrabalho);
    ASSERT_EQ(contar(QStringLiteral("select GRUPO_CONTA from TBPCONTAS where CODIGO = 11")), ctx_.grupoTrabalho);
    const QString oferece =
        QStringLiteral("; o campo oferece as contas bancárias ativas do grupo de trabalho (tipo \"1 - Bancária\" do "
                       "Plano de Contas, com o número da conta e C/A ativa). Escolha um deles (F1).");
    banco().execute(QStringLiteral("update TBPCONTAS set CA = '0' where CODIGO = 11"));
    struct Caso {
        int conta;
        int grupo;
        QString mensagem; // empty: saved
    } casos[] = {
        {10, ctx_.grupoTrabalho, {}},
        {30, ctx_.grupoTrabalho, QStringLiteral("\"Conta\": o código 30 não está na lista do campo") + oferece},
        {30, grupo30, {}},
        {11, ctx_.grupoTrabalho, QStringLiteral("\"Conta\": o código 11 não está na lista do campo") + oferece},
        {99999, ctx_.grupoTrabalho, QStringLiteral("\"Conta\": o código 99999 não está cadastrado") + oferece},
    };
    int cheque = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.conta);
        ContextoConciliacao contexto = ctx_;
        contexto.grupoTrabalho = c.grupo;
        const int antes = contar(QStringLiteral("select count(*) from TBCONCILIACAO"));
        const ItemConciliacao i = item(QByteArray::number(++cheque).constData(), "10.00", c.conta);
        try {
            gravarItemConciliacao(banco(), i, contexto);
            EXPECT_TRUE(c.mensagem.isEmpty()) << "gravado";
            EXPECT_EQ(contar(QStringLiteral("select count(*) from TBCONCILIACAO")), antes + 1);
        } catch (const RecusaConciliacao& e) {
            EXPECT_EQ(e.mensagens(), QStringList({c.mensagem, kMsgInformacoesInvalidas}));
            EXPECT_EQ(contar(QStringLiteral("select count(*) from TBCONCILIACAO")), antes);
        }
    }
    banco().execute(QStringLiteral("update TBPCONTAS set CA = '1' where CODIGO = 11"));
}

TEST_F(Conciliacoes, TwoWorkstationsSavingAtOnceGetTwoCodes)
{
    gravarItemConciliacao(banco(), item("000001", "1.00"), ctx_);
    db::Database segunda;
    segunda.connect(caminhoBanco());
    auto primeira = std::make_unique<db::Transaction>(banco());
    EXPECT_EQ(proximoCodigoConciliacao(banco(), *primeira), 2);
    banco().execute(QStringLiteral("insert into TBCONCILIACAO (CODIGO, PCONTAS, TIPO, DESCRICAO, DTCONCILIACAO, VALOR, "
                                   "MMAA, DATACAD, OPERADOR) values (2, 10, '5', 'X', '2021-03-31', 2, '032021', "
                                   "'2021-03-31', '1')"),
                    {}, primeira.get());
    int daSegunda = 0;
    std::thread outra([&] { daSegunda = gravarItemConciliacao(segunda, item("000003", "3.00"), ctx_); });
    EXPECT_TRUE(esperarOutraConexao(banco(), kTravaLinhaControle));
    primeira->commit();
    outra.join();
    EXPECT_EQ(daSegunda, 3);
}

// ---- carry-over

TEST_F(Conciliacoes, CarryOverOffersDecemberInJanuaryAndCarriesEachItemOnce)
{
    ctx_.competencia = QStringLiteral("122020");
    ItemConciliacao dez = item("000050", "50.00");
    dez.DTCONCILIACAO = QDate(2020, 12, 31);
    dez.DTDOCUMENTO = QDate(2020, 12, 10);
    const int a = gravarItemConciliacao(banco(), dez, ctx_);
    dez.CHEQUE = QStringLiteral("000051");
    const int b = gravarItemConciliacao(banco(), dez, ctx_);
    dez.CHEQUE = QStringLiteral("000052");
    const int c = gravarItemConciliacao(banco(), dez, ctx_);
    // Two bank fees of one day, equal in every field, with neither cheque nor document.
    ItemConciliacao tarifa = item("", "12.50", 10, "3");
    tarifa.DESCRICAO = QStringLiteral("TARIFA");
    tarifa.DTCONCILIACAO = QDate(2020, 12, 31);
    tarifa.DTDOCUMENTO = QDate(2020, 12, 15);
    const int t1 = gravarItemConciliacao(banco(), tarifa, ctx_);
    const int t2 = gravarItemConciliacao(banco(), tarifa, ctx_);
    dez.PCONTAS = 30; // another work group, saved from a session of its own
    ContextoConciliacao grupo3 = ctx_;
    grupo3.grupoTrabalho = 3;
    gravarItemConciliacao(banco(), dez, grupo3);
    incluirMarcadoresConciliacao(banco(), ctx_); // account 11's marker: never offered

    ctx_.competencia = QStringLiteral("012021");
    // An equal fee typed in January is no copy: both December fees stay offered.
    tarifa.DTCONCILIACAO = QDate(2021, 1, 31);
    gravarItemConciliacao(banco(), tarifa, ctx_);
    const auto oferecidos = [&] {
        std::vector<int> r;
        for (const ItemConciliacao& i : itensParaTransportar(banco(), ctx_))
            r.push_back(i.CODIGO);
        std::sort(r.begin(), r.end());
        return r;
    };
    EXPECT_EQ(oferecidos(), (std::vector<int>{a, b, c, t1, t2}));
    for (const ItemConciliacao& i : itensParaTransportar(banco(), ctx_)) {
        if (i.CODIGO != a)
            continue;
        EXPECT_EQ(linhaTransporte(i),
                  QStringLiteral("%1  00010        000050       50,00").arg(a, 8, 10, QLatin1Char('0')));
        EXPECT_EQ(codigoDaLinhaTransporte(linhaTransporte(i)), a);
    }

    // A failure at the third copy leaves none.
    EXPECT_THROW(transportarItensConciliacao(banco(), {a, t1, t2}, ctx_,
                                             [](int n) {
                                                 if (n == 3)
                                                     throw std::runtime_error("falha");
                                             }),
                 std::runtime_error);
    const QString deJaneiro = QStringLiteral("select count(*) from TBCONCILIACAO where MMAA = '012021'");
    EXPECT_EQ(contar(deJaneiro), 1);

    EXPECT_EQ(transportarItensConciliacao(banco(), {a, t1, t2}, ctx_), 3);
    db::Query q(banco());
    q.setSql(QStringLiteral("select DTCONCILIACAO, DTDOCUMENTO, CODIGO_ORIGEM from TBCONCILIACAO where MMAA = "
                            "'012021' and CHEQUE = '000050'"));
    q.open();
    EXPECT_EQ(q.field(QStringLiteral("DTCONCILIACAO")).asDate(), QDate(2021, 1, 31));
    EXPECT_EQ(q.field(QStringLiteral("DTDOCUMENTO")).asDate(), QDate(2020, 12, 10));
    EXPECT_EQ(q.field(QStringLiteral("CODIGO_ORIGEM")).asInt(), a);
    EXPECT_EQ(contar(QStringLiteral("select count(*) from TBCONCILIACAO where MMAA = '012021' and TIPO = '3' and "
                                    "VALOR = 12.50 and DTDOCUMENTO = '2020-12-15' and CODIGO_ORIGEM in (:t1, :t2)"),
                     {{"t1", t1}, {"t2", t2}}),
              2);
    // Offered again: only those not carried; a second run of them all carries only those.
    EXPECT_EQ(oferecidos(), (std::vector<int>{b, c}));
    EXPECT_EQ(transportarItensConciliacao(banco(), {a, b, c, c, t1, t2}, ctx_), 2);
    EXPECT_TRUE(itensParaTransportar(banco(), ctx_).empty());
    EXPECT_EQ(transportarItensConciliacao(banco(), {a, b, c, t1, t2}, ctx_), 0);
    EXPECT_EQ(contar(deJaneiro), 6);
    EXPECT_EQ(contar(QStringLiteral("select count(distinct CODIGO) from TBCONCILIACAO")),
              contar(QStringLiteral("select count(*) from TBCONCILIACAO")));

    // The end message counts what was carried, or says that nothing was.
    EXPECT_EQ(msgTransporteConcluido(3, ctx_.competencia),
              QStringLiteral("Importação realizada com Sucesso !\r3 itens copiados para a competência 01/2021."));
    EXPECT_EQ(msgTransporteConcluido(1, ctx_.competencia),
              QStringLiteral("Importação realizada com Sucesso !\r1 item copiado para a competência 01/2021."));
    EXPECT_EQ(msgTransporteConcluido(0, ctx_.competencia),
              QStringLiteral("Nenhum item foi copiado: os itens escolhidos já foram transportados para a competência "
                             "01/2021."));
}

} // namespace

} // namespace tavrin::test
