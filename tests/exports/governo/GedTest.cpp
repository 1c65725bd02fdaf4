// The GED file set of the prefeitura's unit for 03/2021 over the small
// generated year: the 27 files read back by widths typed here from the
// documented layouts (not from the program's tables), the sums of the
// commitment and payment files against the database, the field rules on
// rows made for them, and a run that fails on its 20th file leaving the
// previous set untouched.
#include "GovernoTeste.h"
#include "ScriptedInteraction.h"

#include "core/ArquivoTexto.h"
#include "core/MarcaConjunto.h"
#include "db/Query.h"
#include "exports/governo/GeradorGed.h"
#include "exports/governo/LeiauteGed.h"
#include "shell/Bancos.h"

#include <QDir>
#include <QFileInfo>

namespace tavrin::test {

namespace {

using Ged = AnoGeradoGoverno;

// The records after the opening frame and before the closing one; "$" marks
// an amount, whose "-" takes one more position.
const std::map<QString, QString> kLeiautes = {
    {"Orcamento.txt", "ANO 4, LOA_DIA 2, LOA_MES 2, LOA_ANO 4, LOA_NUMERO 8, LDO_DIA 2, LDO_MES 2, LDO_ANO 4, "
                      "LDO_NUMERO 8"},
    {"UnidadeOrcamentaria.txt", "CODIGO 5, DESCR 50"},
    {"Funcao.txt", "CODIGO 2, DESCR 50"},
    {"SubFuncao.txt", "CODIGO 3, DESCR 50"},
    {"Programa.txt", "CODIGO 4, DESCR 70"},
    {"Acao.txt", "CODIGO 4, DESCR 70"},
    {"NaturezaDespesa.txt", "CODIGO 10, DESCR 50"},
    {"Fonte.txt", "CODIGO 3, DESCR 50"},
    {"Receita.txt", "CODIGO 10, DESCR 50"},
    {"Decretos.txt", "ANO 4, NUMERO 4, ANO2 4, LEI 8, UM 1"},
    {"Empenhos.txt", "ANO 4, ORGAO 5, FUNCAO 2, SUBFUNCAO 3, PROGRAMA 4, ACAO 4, NDESP 10, FONTE 3, SUBELEMENTO 3, "
                     "TPLICI 2, NUMEROLICI 9, NEMP 7, DATA 8, VALOR $16, HISTORICO 255, COMP_HISTORICO 255, "
                     "FORNECEDOR 14, NUMEROOBRA 8, CONVENIO 8"},
    {"EstornoEmpenho.txt", "ANO 4, ORGAO 5, EMPENHO 7, CODIGO 7, DATA 8, VALOR $16, MOTIVO 120, LIQUIDADO 1"},
    {"LiquidacaoEmpenho.txt", "ANO 4, ORGAO 5, EMPENHO 7, CODIGO 7, DATA 8, NUMERONF 15, SERIENF 12, DATANF 8, "
                              "VALOR $16, PARCELA 5"},
    {"PagamentosEmpenho.txt", "ANO 4, ORGAO 5, NEMP 7, PARCELA 7, DATAMOV 8, VL_EMP $16, CONTA 12, CHEQUE 6, "
                              "DOC_DEBAUT 11, BANCO 3, AGENCIA 6, CONTAF 12, TPPAGO 3"},
    {"EstornoPagamentoEmpenho.txt", "ANO 4, ORGAO 5, NEMP 7, PARCELA 7, DATAMOV 8, HISTORICO 120, S 1, VL_EMP $16"},
    {"ReceitaOrcamentaria.txt", "CODIGO 10, TPLANCAMENTO 1, BANCO 3, AGENCIA 6, CONTA 12, VALOR $16, MMAA 6"},
    {"ReceitaExtra.txt", "SAGRESREC 8, TPLANCAMENTO 1, BANCO 3, AGENCIA 6, CONTA 12, MMAA 6, FORNECEDOR 14, "
                         "DATAMOV 8, VALOR 18, DOC 40"},
    {"DespesaExtra.txt", "SAGRESREC 8, TPLANCAMENTO 1, BANCO 3, AGENCIA 6, CONTA 12, MMAA 6, FORNECEDOR 14, "
                         "DATAMOV 8, VALOR 18, DOC 40"},
    {"Transferencia.txt", "CODIGO 7, BANCO1 3, AGENCIA1 6, CONTA1 12, MEIO 6, BANCO2 3, AGENCIA2 6, CONTA2 12, "
                          "MMAA 6, VALOR $16"},
    {"CancelamentoRestos.txt", "ANO 4, ORGAO 5, NEMP 7, NUMERO_EST 7, DATA 8, VALOR $16, HISTORICO 120, LIQUIDADO 1"},
    {"PagamentosRestos.txt", "ANO 4, ORGAO 5, NEMP 7, PARCELA 7, DATAMOV 8, VL_EMP $16, CONTA 12, CHEQUE 6, "
                             "DOC_DEBAUT 11, BANCO 3, AGENCIA 6, CONTAF 12, TPPAGO 3"},
    {"EstornoPagamentoRestos.txt", "ANO 4, ORGAO 5, NEMP 7, PARCELA 7, DATAMOV 8, HISTORICO 120, S 1, VL_EMP $16"},
    {"CadastroConta.txt", "BANCO 3, AGENCIA 6, CONTA 12, DESCRICAO 50"},
    {"Licitacao.txt", "NUMERO 9, TIPOLICI 2, DTHOMOLOG 8, QTPROPOSTAS 3, OBJETOLICI 1, VALOR $16, DESCRICAO 120"},
    {"Fornecedor.txt", "CPFCNPJ 14, NOME 80, TIPOCREDOR 1"},
    {"FornecLicitacao.txt", "NUMERO 9, TIPOLICI 2, FORNECEDOR 14"},
    {"Convenio.txt", "NUMERO 8, DT_CELEBRACAO 8, DT_PUBLICACAO 8, DT_VIRGENCIA 8, VALOR_CONV $16, VALOR_CONTRA $16, "
                     "CONCEDENTE 50, CONVENENTE 50, OBJETIVO 255, JUSTIFICATIVA 255, SITUACAO 1"},
};

// One record split into its fields; fails the test when the frames or the
// width are not those of the layout.
std::map<QString, QString> ler(const QString& arquivo, const QString& linha)
{
    // Walks the record from left to right by the widths in kLeiautes and returns each field
    // untrimmed under its layout name. Mismatches are reported with EXPECT rather than ASSERT,
    // because an ASSERT cannot be used in a function that returns a value.
    std::map<QString, QString> r;
    // The first six characters are the opening frame, so the first field starts at position 6.
    int p = 6;
    EXPECT_TRUE(linha.startsWith(kMolduraGed)) << arquivo.toStdString();
    // at throws when the file has no entry in kLeiautes, so a file added to the set needs its
    // widths typed there before this test can read it.
    for (const QString& campo : kLeiautes.at(arquivo).split(QStringLiteral(", "))) {
        const QStringList partes = campo.split(u' ');
        const bool valor = partes[1].startsWith(u'$');
        int largura = QString(partes[1]).remove(u'$').toInt();
        // The sign must be looked for before the field is cut, because it moves everything after
        // it. "VALOR $16" takes 16 characters for a positive amount and 17 when the character at p
        // is "-".
        if (valor && linha.mid(p, 1) == QLatin1String("-"))
            ++largura;
        // mid returns a short or empty string past the end of the record, so a truncated line
        // still reaches the width check below instead of stopping here.
        r[partes[0]] = linha.mid(p, largura);
        p += largura;
    }
    // After the last field p stands where the closing frame must begin, so the record has to be
    // exactly six characters longer than p. A negative amount has already moved p by one, which
    // keeps the check true for signed records.
    EXPECT_EQ(linha.size(), p + 6) << arquivo.toStdString() << ": " << linha.toStdString();
    EXPECT_EQ(linha.mid(p), kMolduraGed) << arquivo.toStdString();
    return r;
}

// Takes an amount field as ler cut it, zero-filled and with its sign if it has one, such as
// 0000000000000,00, so that the sums are made in Currency and not on text.
Currency valor(const QString& campo)
{
    return *Currency::parse(campo);
}

// The tests here share these options: March 2021 and the test unit. A test that needs another unit
// changes undGestora on the returned copy before the run.
OpcoesGed opcoesGed(const QString& pasta)
{
    OpcoesGed o;
    o.competencia = Competencia(3, 2021);
    o.undGestora = kUgTeste;
    o.pasta = pasta;
    return o;
}

// The records of every file of the set, by file name.
std::map<QString, std::vector<std::map<QString, QString>>> lerConjunto(const OpcoesGed& o)
{
    std::map<QString, std::vector<std::map<QString, QString>>> r;
    // The list of files comes from the program, while the widths come from kLeiautes through ler,
    // so a layout changed in just one of the two places shows up as a width or frame failure.
    for (const ArquivoGed& a : arquivosGed()) {
        const QByteArray bytes = lerArquivo(GeradorGed::caminho(o, a.nome));
        // Taking the reference creates the entry even when the file turns out to be empty, so a
        // test can call set.at for any file of the set and get an empty vector instead of an
        // exception.
        auto& registros = r[a.nome];
        if (bytes.isEmpty())
            continue;
        // The budget file is a single record without a line end, so it is read whole and must not
        // go through the CRLF splitter that the other files use.
        if (a.nome == QLatin1String("Orcamento.txt")) {
            EXPECT_FALSE(bytes.contains('\n'));
            // Latin-1 gives one character for each byte, so the widths counted by ler are widths
            // in bytes.
            registros.push_back(ler(a.nome, QString::fromLatin1(bytes)));
            continue;
        }
        for (const QString& l : linhasCrLf(bytes))
            registros.push_back(ler(a.nome, l));
    }
    return r;
}

// Writes a number as the seven-position fields hold it, for example 42 as "0000042". A longer
// number is not cut, since arg takes the width as a minimum. Movement and liquidation codes are
// compared through it too.
QString nemp(int n)
{
    return QStringLiteral("%1").arg(n, 7, 10, QLatin1Char('0'));
}

// Gives the next free number of a column. It reserves nothing, so two calls without an insert
// between them return the same number. Table and column are placed in the text because SQL
// parameters cannot stand for identifiers.
int proximo(const char* tabela, const char* coluna)
{
    return BancoAno()
        .value(QStringLiteral("select max(%1) + 1 from %2").arg(QLatin1String(coluna), QLatin1String(tabela)))
        .asInt();
}

// A treasury movement of 03/2021 made from a row of its kind.
int movimento(int rd, int oe, std::map<QString, db::Value> novos)
{
    // CODIGO, ID and MMAA are set after the caller's values and replace any the caller passed, so
    // the row gets new keys and falls in the month the tests export. The returned CODIGO lets a
    // test find its record in the file.
    const int codigo = proximo("TBCAIXA", "CODIGO");
    novos[QStringLiteral("CODIGO")] = codigo;
    novos[QStringLiteral("ID")] = proximo("TBCAIXA", "ID");
    novos[QStringLiteral("MMAA")] = QStringLiteral("032021");
    // min(ID) narrows the source to a single row of the wanted RD and OE pair, so one row is
    // copied. The year must already hold a movement of that pair.
    copiarLinha(QStringLiteral("TBCAIXA"),
                QStringLiteral("ID = (select min(ID) from TBCAIXA where RD = :rd and OE = :oe)"),
                {{"rd", rd}, {"oe", oe}}, novos);
    return codigo;
}

// Compares the field exactly as it stands in the file, padding included: cheque 123 is found as
// "000123" and not as "123". A field name that the layout lacks makes at throw.
std::vector<std::map<QString, QString>> onde(const std::vector<std::map<QString, QString>>& registros,
                                             const QString& campo, const QString& valor)
{
    std::vector<std::map<QString, QString>> r;
    for (const auto& x : registros)
        if (x.at(campo) == valor)
            r.push_back(x);
    return r;
}

} // namespace

// Checks the program's own layout tables first, then the set as written, then two totals. The
// totals are compared with queries written out here, so the export's row selection is tested
// independently of its own SQL.
TEST_F(Ged, TheSetOfTheGeneratedYearReadsBackAndItsMovementsAddUpToTheDatabase)
{
    EXPECT_EQ(arquivosGed().size(), 27u);
    // conferirLayout answers with a list of messages, and an empty list means the layout has
    // nothing to report. The joined list becomes the failure text.
    for (const ArquivoGed& a : arquivosGed())
        EXPECT_TRUE(conferirLayout(a.leiaute).isEmpty()) << conferirLayout(a.leiaute).join(u'\n').toStdString();
    const OpcoesGed o = opcoesGed(pastaArquivos(QStringLiteral("ged")));
    QStringList vistos;
    // The callback collects the names announced during the run, to be compared in number with the
    // paths that gerar returns.
    const QStringList escritos = GeradorGed(banco()).gerar(o, [&vistos](int, const QString& nome) { vistos << nome; });
    ASSERT_EQ(escritos.size(), 27);
    EXPECT_EQ(vistos.size(), 27);
    // The names begin with the unit and the month as MMAAAA: 201001 followed by 032021.
    for (const QString& f : escritos)
        EXPECT_TRUE(QFileInfo(f).fileName().startsWith(QStringLiteral("201001032021"))) << f.toStdString();
    EXPECT_EQ(QDir(o.pasta).entryList(QDir::Files | QDir::Hidden).size(), 27); // no temporary left
    const auto set = lerConjunto(o);
    EXPECT_EQ(set.at("Orcamento.txt").size(), 1u);
    EXPECT_EQ(set.at("Orcamento.txt")[0].at("ANO"), QStringLiteral("2021"));
    // These files must have records in the generated year. It also keeps the totals below from
    // being a comparison over empty files.
    for (const char* tabela : {"UnidadeOrcamentaria.txt", "Funcao.txt", "Fonte.txt", "Receita.txt", "Empenhos.txt",
                               "PagamentosEmpenho.txt", "Fornecedor.txt", "CadastroConta.txt"})
        EXPECT_FALSE(set.at(tabela).empty()) << tabela;

    const db::Params p{{"ug", kUgTeste}};
    Currency empenhos, pagamentos;
    // The amounts come from records already split by ler, so a negative one enters the total with
    // its sign.
    for (const auto& r : set.at("Empenhos.txt"))
        empenhos += valor(r.at("VALOR"));
    for (const auto& r : set.at("PagamentosEmpenho.txt"))
        pagamentos += valor(r.at("VL_EMP"));
    // The expected total covers the month's commitments whose ORGAO belongs to the unit, with no
    // further condition.
    EXPECT_EQ(empenhos, banco()
                            .value(QStringLiteral("select sum(VALOR) from TBEMPENHO where MMAA = '032021' and ORGAO in "
                                                  "(select CODIGO from TBORGAO where UND_GESTORA = :ug)"),
                                   p)
                            .asCurrency());
    // A payment counts when two separate conditions hold: its commitment belongs to the unit, and
    // it left an account of TIPOCONTA '1' with a number, in a group of the unit. The inner joins
    // also drop movements without a commitment or an account.
    EXPECT_EQ(pagamentos,
              banco()
                  .value(QStringLiteral(
                             "select sum(c.VL_EMP) from TBCAIXA c join TBEMPENHO e on e.NEMP = c.NEMP join TBPCONTAS b "
                             "on b.CODIGO = c.CODCONTA where c.MMAA = '032021' and c.RD = 2 and c.OE = 1 and "
                             "c.TPLANCAMENTO = 1 and e.ORGAO in (select CODIGO from TBORGAO where UND_GESTORA = :ug) "
                             "and b.TIPOCONTA = '1' and b.CONTA is not null and b.GRUPO_CONTA in "
                             "(select GRUPO_CONT from TBORGAO where UND_GESTORA = :ug)"),
                         p)
                  .asCurrency());
}

// Rows are prepared for all the rules first, then a single run writes the set, and the checks find
// each row by a number or value kept from the preparation.
TEST_F(Ged, EachFieldFollowsItsRuleOnRowsMadeForIt)
{
    const db::Params ug{{"ug", kUgTeste}};
    // Within this test valor is a database lookup, and it hides the function of the same name that
    // parses an amount field.
    auto valor = [](const char* sql, const db::Params& p = {}) { return banco().value(QString::fromUtf8(sql), p); };
    // This fragment carries the :ug parameter, so a statement that includes it must also be given
    // ug.
    const QString orgaosUg = QStringLiteral("(select CODIGO from TBORGAO where UND_GESTORA = :ug)");
    // Two payments of the month: a cheque "123" and none.
    const QString pagamentosUg = QStringLiteral("from TBCAIXA where MMAA = '032021' and RD = 2 and OE = 1 and "
                                                "TPLANCAMENTO = 1 and NEMP in (select NEMP from TBEMPENHO where "
                                                "ORGAO in %1)")
                                     .arg(orgaosUg);
    // The lowest and the highest CODIGO give two different payments as long as the month has at
    // least two. With a single one both queries return the same row, and the ASSERT below stops
    // the test.
    const int comCheque = banco().value(QStringLiteral("select min(CODIGO) ") + pagamentosUg, ug).asInt();
    const int semCheque = banco().value(QStringLiteral("select max(CODIGO) ") + pagamentosUg, ug).asInt();
    ASSERT_NE(comCheque, semCheque);
    // Both payments are moved to the unit's bank account, so that they meet the account conditions
    // of the payment file whatever account the generated year gave them.
    banco().execute(QStringLiteral("update TBCAIXA set CHEQUE = '123', DOC_DEBAUT = null, CODCONTA = :c where "
                                   "CODIGO = :a"),
                    {{"a", comCheque}, {"c", contaBanco()}});
    banco().execute(QStringLiteral("update TBCAIXA set CHEQUE = null, DOC_DEBAUT = null, CODCONTA = :c where "
                                   "CODIGO = :a"),
                    {{"a", semCheque}, {"c", contaBanco()}});
    // Goes from a movement to its commitment number in the file's form, because payment records
    // carry NEMP and not the movement's CODIGO.
    auto nempDe = [&](int codigo) {
        return nemp(valor("select NEMP from TBCAIXA where CODIGO = :c", {{"c", codigo}}).asInt());
    };
    // A payment of another unit's commitment from the unit's bank.
    const int alheio = valor("select min(NEMP) from TBEMPENHO where ORGAO not in "
                             "(select CODIGO from TBORGAO where UND_GESTORA = :ug)",
                             ug)
                           .asInt();
    // Account, month and entry kind are those of a payment that would be exported. What sets it
    // apart is the unit of its commitment, so its absence from the file can be put down to that.
    movimento(2, 1,
              {{QStringLiteral("NEMP"), alheio},
               {QStringLiteral("CODCONTA"), contaBanco()},
               {QStringLiteral("TPLANCAMENTO"), 1}});
    // A commitment without procurement and with a line break in its history.
    const int empenho =
        banco()
            .value(QStringLiteral("select min(NEMP) from TBEMPENHO where MMAA = '032021' and ORGAO in ") + orgaosUg, ug)
            .asInt();
    // ascii_char(13) and ascii_char(10) put a real CR LF inside the history. Written as it is, it
    // would split the record in two when the file is read back by lines.
    banco().execute(QStringLiteral("update TBEMPENHO set NUMEROLICI = null, HISTORICO = 'LINHA 1' || ascii_char(13) "
                                   "|| ascii_char(10) || 'LINHA 2' where NEMP = :n"),
                    {{"n", empenho}});
    // Extra-budget revenue into the unit's bank on an account of SAGRES code 1234.
    const int extra = valor("select min(CODIGO) from TBPCONTAS where SAGRESREC is not null").asInt();
    // Four digits are stored for a field of eight, to show on which side it is filled: the file
    // must hold "12340000".
    banco().execute(QStringLiteral("update TBPCONTAS set SAGRESREC = '1234' where CODIGO = :c"), {{"c", extra}});
    // The same amount goes in with both signs, 1234,56 and -1234,56, because this file pads its
    // amounts in another way than the "$" fields of the layouts.
    for (const Currency v : {Currency::fromCents(123456), Currency::fromCents(-123456)})
        movimento(1, 2,
                  {{QStringLiteral("CHAVE"), extra},
                   {QStringLiteral("CODCONTA"), contaBanco()},
                   {QStringLiteral("VALOR"), v},
                   {QStringLiteral("DOC"), QStringLiteral("GUIA 7")}});
    // A transfer from the unit's bank to an account that is not a bank.
    const int semBanco = valor("select min(CODIGO) from TBPCONTAS where BANCO is null").asInt();
    // CHAVE gets the account without a bank and CODCONTA the unit's bank, so the checks can tell
    // which of them fills each side of the transfer record.
    const int transferencia =
        movimento(3, 3, {{QStringLiteral("CHAVE"), semBanco}, {QStringLiteral("CODCONTA"), contaBanco()}});

    const OpcoesGed o = opcoesGed(pastaArquivos(QStringLiteral("ged-regras")));
    GeradorGed(banco()).gerar(o);
    const auto set = lerConjunto(o);

    const auto& pagamentos = set.at("PagamentosEmpenho.txt");
    // Exactly one record may carry this cheque, so its other fields can be read without asking
    // which payment it came from.
    const auto cheque = onde(pagamentos, QStringLiteral("CHEQUE"), QStringLiteral("000123"));
    ASSERT_EQ(cheque.size(), 1u);
    EXPECT_EQ(cheque[0].at("NEMP"), nempDe(comCheque));
    EXPECT_EQ(cheque[0].at("DOC_DEBAUT"), QString(11, u'0'));
    // Without an automatic debit the creditor's bank is blanks.
    EXPECT_EQ(cheque[0].at("BANCO") + cheque[0].at("AGENCIA") + cheque[0].at("CONTAF"), QString(21, u' '));
    // The two payments may belong to the same commitment, and a commitment may have several
    // payments. The search therefore goes by NEMP first and then asks for at least one record with
    // a zero cheque.
    EXPECT_FALSE(onde(onde(pagamentos, QStringLiteral("NEMP"), nempDe(semCheque)), QStringLiteral("CHEQUE"),
                      QStringLiteral("000000"))
                     .empty());
    EXPECT_TRUE(onde(pagamentos, QStringLiteral("NEMP"), nemp(alheio)).empty());

    const auto e = onde(set.at("Empenhos.txt"), QStringLiteral("NEMP"), nemp(empenho));
    ASSERT_EQ(e.size(), 1u);
    // Without a procurement number the kind is written as "09" and the number as nine zeros, which
    // joined make the eleven characters compared here.
    EXPECT_EQ(e[0].at("TPLICI") + e[0].at("NUMEROLICI"), QStringLiteral("09000000000"));
    // The CR LF pair becomes one space, not two, and the rest of the 255 positions is trimmed off
    // before comparing.
    EXPECT_EQ(e[0].at("HISTORICO").trimmed(), QStringLiteral("LINHA 1 LINHA 2"));

    const auto receitas = onde(set.at("ReceitaExtra.txt"), QStringLiteral("SAGRESREC"), QStringLiteral("12340000"));
    QStringList valores;
    for (const auto& r : receitas)
        valores << r.at("VALOR");
    // VALOR has 18 fixed positions here, filled with blanks on the left and with the sign inside
    // the width: 11 blanks and 7 characters for 1234,56, but 10 blanks and 8 characters for
    // -1234,56.
    EXPECT_TRUE(valores.contains(QString(11, u' ') + QStringLiteral("1234,56"))) << valores.join(u'|').toStdString();
    EXPECT_TRUE(valores.contains(QString(10, u' ') + QStringLiteral("-1234,56"))) << valores.join(u'|').toStdString();

    const auto t = onde(set.at("Transferencia.txt"), QStringLiteral("CODIGO"), nemp(transferencia));
    ASSERT_EQ(t.size(), 1u);
    // The account without a bank, given in CHAVE, fills side 1, and its 3, 6 and 12 positions are
    // written as X.
    EXPECT_EQ(t[0].at("BANCO1") + t[0].at("AGENCIA1") + t[0].at("CONTA1"), QString(21, u'X'));
    // The six positions between the two accounts repeat the text of the record's frame, so the
    // middle of a transfer looks like a closing followed by an opening.
    EXPECT_EQ(t[0].at("MEIO"), kMolduraGed);
    EXPECT_NE(t[0].at("BANCO2"), QStringLiteral("XXX"));
}

// A complete set is written and kept in memory, then a row that cannot be written is added and the
// same options are run again over the same folder.
TEST_F(Ged, ARunThatFailsOnItsTwentiethFileLeavesThePreviousSetAsItWas)
{
    const OpcoesGed o = opcoesGed(pastaArquivos(QStringLiteral("ged-falha")));
    const QStringList anteriores = GeradorGed(banco()).gerar(o);
    std::vector<QByteArray> bytes;
    for (const QString& f : anteriores)
        bytes.push_back(lerArquivo(f));
    // A cancellation of restos a pagar whose commitment number does not fit its 7 positions.
    copiarLinha(QStringLiteral("TBRESTOSAPG"), QStringLiteral("NEMP = (select min(NEMP) from TBCANCEL_RESTOS)"), {},
                {{QStringLiteral("NEMP"), 12345678}});
    // The cancellation takes its ANO from the TBRESTOSAPG row numbered 12345678, so that row has
    // to be inserted before this one. The number has eight digits for a field of seven, while the
    // month and the unit are right, so the row is picked up by the run.
    copiarLinha(
        QStringLiteral("TBCANCEL_RESTOS"), QStringLiteral("NUMERO_EST = (select min(NUMERO_EST) from TBCANCEL_RESTOS)"),
        {},
        {{QStringLiteral("NUMERO_EST"), proximo("TBCANCEL_RESTOS", "NUMERO_EST")},
         {QStringLiteral("ANO"), banco().value(QStringLiteral("select ANO from TBRESTOSAPG where NEMP = 12345678"))},
         {QStringLiteral("NEMP"), 12345678},
         {QStringLiteral("MMAA"), QStringLiteral("032021")},
         {QStringLiteral("ORGAO"), banco().value(QStringLiteral("select min(CODIGO) from TBORGAO where "
                                                                "UND_GESTORA = :ug"),
                                                 {{"ug", kUgTeste}})}});
    // Keeps the position last announced by the callback, which tells how far the run went before
    // it failed.
    int ultimo = 0;
    try {
        GeradorGed(banco()).gerar(o, [&ultimo](int i, const QString&) { ultimo = i; });
        // Reached when gerar returns normally. Just FalhaArquivo is caught below, so an exception
        // of another type also fails the test.
        FAIL() << "a run with a number too wide for its field";
    } catch (const FalhaArquivo& f) {
        // The reason must be enough to find the bad row: the file, the field and the record's
        // position.
        EXPECT_TRUE(f.motivo().contains(QStringLiteral("CancelamentoRestos.txt"))) << f.motivo().toStdString();
        EXPECT_TRUE(f.motivo().contains(QStringLiteral("NEMP"))) << f.motivo().toStdString();
        EXPECT_TRUE(f.motivo().contains(QStringLiteral("registro 1"))) << f.motivo().toStdString();
    }
    // Nothing after the twentieth file was announced, so the run stopped there and did not go on
    // with the remaining seven.
    EXPECT_EQ(ultimo, 20);
    // Hidden entries are counted too, so a temporary left behind by the failed run would raise the
    // number above 27.
    EXPECT_EQ(QDir(o.pasta).entryList(QDir::Files | QDir::Hidden).size(), 27);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        EXPECT_EQ(lerArquivo(anteriores[int(i)]), bytes[i]) << anteriores[int(i)].toStdString();
}

// A run cut while its files take their names leaves its mark: the next run
// says so (the files there may come from two runs) and leaves the whole set,
// the same bytes as a run never cut, and nothing hidden.
TEST_F(Ged, ARunCutDuringItsRenamesIsToldByTheNextOne)
{
    // Stands before the first run so that the messages of all three runs are collected in it,
    // including their absence after the cut one.
    ScriptedInteraction ui;
    const OpcoesGed o = opcoesGed(pastaArquivos(QStringLiteral("ged-cortada")));
    const QStringList escritos = GeradorGed(banco()).gerar(o);
    std::vector<QByteArray> bytes;
    for (const QString& f : escritos)
        bytes.push_back(lerArquivo(f));
    // Does not derive from std::exception, so a handler for ordinary failures does not take it,
    // and it comes out of gerar as it was thrown.
    struct Corte {};
    GeradorGed cortado(banco());
    // The hook is called with a step number while the files are being renamed, and throwing at
    // step 10 leaves that stage part done. It belongs to this object, so the next run, made with a
    // new GeradorGed, is not cut.
    cortado.aposTroca = [](int passo) {
        if (passo == 10)
            throw Corte{};
    };
    EXPECT_THROW(cortado.gerar(o), Corte);
    // The mark starts with a dot. That is why the folder counts in these tests ask for
    // QDir::Hidden as well.
    EXPECT_TRUE(QFileInfo::exists(QDir(o.pasta).filePath(QStringLiteral(".CONJUNTO-GED.em-andamento"))));
    EXPECT_TRUE(ui.messages().isEmpty());

    EXPECT_EQ(GeradorGed(banco()).gerar(o), escritos);
    // A single message is expected, naming the folder with the platform's separators. The count of
    // 27 that follows also shows that the mark is gone once the set is complete.
    EXPECT_EQ(ui.messages(), QStringList{kMsgConjuntoInterrompido.arg(QDir::toNativeSeparators(o.pasta))});
    EXPECT_EQ(QDir(o.pasta).entryList(QDir::Files | QDir::Hidden).size(), 27);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        EXPECT_EQ(lerArquivo(escritos[int(i)]), bytes[i]) << escritos[int(i)].toStdString();
}

// "Orcamento.txt" over the law sets a registry can hold: each law found by
// its kind; a budget law missing takes the first law (in number order), a
// guidelines law missing takes the row the budget law's search stopped on;
// no law at all gives the zero date 30/12/1899 and no number.
TEST_F(Ged, TheBudgetFileTakesEachLawByItsKindAndTheRowLeftWhenOneIsMissing)
{
    // A tipo of 0 is found as the budget law and 2 as the guidelines law. Kinds 1 and 3 match
    // neither search and are there to be the row taken when one is missing.
    struct Lei {
        const char* numero;
        const char* data;
        int tipo;
    };
    struct Caso {
        const char* nome;
        std::vector<Lei> leis;
        const char* loa; // DIA MES ANO NUMERO, the number trimmed
        const char* ldo;
    };
    // In number order these are 0900, 0950, 1000 and 1001, so the first law is the one of kind 1
    // whenever it is present. The dates all differ, which shows from which row a date came.
    const Lei ppa{"0900", "2017-11-20", 1}, loa{"1000", "2020-12-15", 0}, ldo{"1001", "2020-07-10", 2},
        credito{"0950", "2021-03-01", 3};
    // With 0900 and 1000, the budget search stops on 1000 and the guidelines search, finding
    // nothing, keeps it. With 0900 and 1001, the budget falls back to 0900 and the guidelines law
    // is found as usual. With 0900 and 0950 neither kind exists, and both parts take 0900.
    const Caso casos[] = {
        {"both", {ppa, loa, ldo}, "15122020 1000", "10072020 1001"},
        {"no LDO", {ppa, loa}, "15122020 1000", "15122020 1000"},
        {"no LOA", {ppa, ldo}, "20112017 0900", "10072020 1001"},
        {"neither", {ppa, credito}, "20112017 0900", "20112017 0900"},
        {"no law", {}, "30121899 ", "30121899 "},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Emptied before each case, so that neither the year's laws nor those of the previous case
        // enter the search.
        banco().execute(QStringLiteral("delete from TBLEIS"));
        for (const Lei& l : c.leis)
            banco().execute(QStringLiteral("insert into TBLEIS (NUMERO, DATA, TIPO, DESCRICAO, DATACAD, OPERADOR) "
                                           "values (:n, :d, :t, 'LEI', :d, '00000000000')"),
                            {{"n", QString::fromLatin1(l.numero)},
                             {"d", QDate::fromString(QString::fromLatin1(l.data), Qt::ISODate)},
                             {"t", l.tipo}});
        const OpcoesGed o = opcoesGed(pastaArquivos(QStringLiteral("ged-leis")));
        GeradorGed(banco()).gerar(o);
        const auto set = lerConjunto(o);
        ASSERT_EQ(set.at("Orcamento.txt").size(), 1u);
        const auto& r = set.at("Orcamento.txt")[0];
        EXPECT_EQ(r.at("ANO"), QStringLiteral("2021"));
        // Joins the four fields under a prefix in the form used by Caso. Just the number is
        // trimmed, so the case without laws ends in the separating space: "30121899 ".
        const auto lei = [&r](const char* p) {
            const QString x = QString::fromLatin1(p);
            return r.at(x + "DIA") + r.at(x + "MES") + r.at(x + "ANO") + u' ' + r.at(x + "NUMERO").trimmed();
        };
        EXPECT_EQ(lei("LOA_"), QString::fromLatin1(c.loa));
        EXPECT_EQ(lei("LDO_"), QString::fromLatin1(c.ldo));
    }
}

} // namespace tavrin::test

namespace tavrin::test {

// Works out the empty files from their sizes on disk and builds the expected message from them, so
// the second case holds whether or not the prefeitura's March has empty files.
TEST_F(Ged, TheClosingMessageNamesTheFilesWrittenWithoutARecord)
{
    // A unit with no budget row and no movement: its set is still written,
    // and the closing message names the movement files that came out empty.
    // The prefeitura's March names exactly its own empty files, if any.
    struct Caso {
        const char* nome;
        QString ug;
        QStringList vaziosEsperados; // at least these, after the unit and MMAAAA
    };
    const Caso casos[] = {
        {"unidade sem movimentos",
         QStringLiteral("999999"),
         {"UnidadeOrcamentaria.txt", "Empenhos.txt", "LiquidacaoEmpenho.txt", "PagamentosEmpenho.txt",
          "ReceitaOrcamentaria.txt"}},
        {"unidade da prefeitura", kUgTeste, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        OpcoesGed o = opcoesGed(pastaArquivos(QStringLiteral("ged-vazios-") + c.ug));
        // Replaces the test unit that opcoesGed put in. The folder name carries the unit as well,
        // which keeps the two sets apart.
        o.undGestora = c.ug;
        const QStringList escritos = GeradorGed(banco()).gerar(o);
        ASSERT_EQ(escritos.size(), 27);
        // File names carry the unit and the month in front, so "Empenhos.txt" is looked for as
        // "999999032021Empenhos.txt".
        const QString prefixo = c.ug + QStringLiteral("032021");
        QStringList vazios;
        for (const QString& f : escritos) {
            const QFileInfo i(f);
            // QFileInfo gives size 0 for a file that does not exist, so without this check a
            // missing file would be taken for an empty one.
            ASSERT_TRUE(i.exists()) << f.toStdString();
            if (i.size() == 0)
                vazios << i.fileName();
        }
        for (const QString& n : c.vaziosEsperados)
            EXPECT_TRUE(vazios.contains(prefixo + n)) << n.toStdString();
        // The message is built from the returned paths alone. The names are listed in the order of
        // escritos, which is also the order in which vazios was filled, and a carriage return
        // separates them from the usual text.
        const QString mensagem = GeradorGed::mensagemFim(escritos);
        if (vazios.isEmpty())
            EXPECT_EQ(mensagem, kMsgGedGerado);
        else
            EXPECT_EQ(mensagem, kMsgGedGerado + u'\r' +
                                    QStringLiteral("Sem registros na competência (arquivo vazio): ") +
                                    vazios.join(QStringLiteral(", ")));
    }
}

} // namespace tavrin::test

namespace tavrin::test {

// "ReceitaOrcamentaria.txt" nets each group (revenue code, entry kind, bank)
// by the kind of each row: a deduction (TIPO_LAN_REC other than 1) counts
// against the revenue, so one that takes the whole group writes it as zero.
// "FornecLicitacao.txt" holds each participant row with its own procurement.
TEST_F(Ged, ADeductionLowersItsRevenueGroupAndEachParticipantKeepsItsProcurement)
{
    const db::Params ug{{"ug", kUgTeste}};
    // Expects the accounts table under the alias p and the parameter :ug, and both queries that
    // use it provide them.
    const QString bancosUg =
        QStringLiteral("p.GRUPO_CONTA in (select GRUPO_CONT from TBORGAO where UND_GESTORA = :ug)");
    // Picks one ordinary entry (TIPO_LAN_REC 1) of the month on a bank of the unit, with its
    // revenue code in version 2. The whole test is built on this row.
    const int entrada = banco()
                            .value(QStringLiteral("select min(c.ID) from TBCAIXA c join TBPCONTAS p on p.CODIGO = "
                                                  "c.CODCONTA join TBRECEITA r on r.CODIGO = c.CODRECEITA and "
                                                  "r.VERSAO = 2 where c.MMAA = '032021' and c.TPLANCAMENTO = 1 and "
                                                  "c.TIPO_LAN_REC = 1 and ") +
                                       bancosUg,
                                   ug)
                            .asInt();
    ASSERT_GT(entrada, 0);
    // Reads the entry's revenue code and its bank, agency and account, which together with the
    // entry kind identify its group in the file.
    db::Query e(banco());
    e.setSql(QStringLiteral("select c.CODRECEITA, p.BANCO, p.AGENCIA, p.CONTA from TBCAIXA c join TBPCONTAS p on "
                            "p.CODIGO = c.CODCONTA where c.ID = :c"));
    e.bind(QStringLiteral("c"), entrada);
    e.open();
    const QString receita = e.field(0).asString(), bancoEntrada = e.field(1).asString(),
                  agencia = e.field(2).asString(), conta = e.field(3).asString();
    const db::Params grupo{{"ug", kUgTeste}, {"r", receita}, {"b", bancoEntrada}, {"a", agencia}, {"n", conta}};
    // Adds the ordinary entries and subtracts the others: 100,00 of revenue and 30,00 of deduction
    // give 70,00. It is run before and after the new row, so the starting amount includes
    // deductions the year already had.
    const QString somaGrupo =
        QStringLiteral("select sum(case when c.TIPO_LAN_REC = 1 then c.VALOR else -c.VALOR end) from TBCAIXA c "
                       "join TBPCONTAS p on p.CODIGO = c.CODCONTA where c.MMAA = '032021' and c.CODRECEITA = :r and "
                       "c.TPLANCAMENTO = 1 and p.BANCO = :b and p.AGENCIA = :a and p.CONTA = :n and ") +
        bancosUg;
    const Currency liquido = banco().value(somaGrupo, grupo).asCurrency();
    // The net amount must be positive, because the deduction added below is given this same value.
    ASSERT_GT(liquido, Currency());
    // A FUNDEB deduction of the whole net amount, on the entry's bank and code.
    copiarLinha(QStringLiteral("TBCAIXA"), QStringLiteral("ID = :c"), {{"c", entrada}},
                {{QStringLiteral("CODIGO"), proximo("TBCAIXA", "CODIGO")},
                 {QStringLiteral("ID"), proximo("TBCAIXA", "ID")},
                 {QStringLiteral("TIPO_LAN_REC"), 3},
                 {QStringLiteral("VALOR"), liquido}});
    // Confirms in the database that the group now nets to zero, for example 70,00 less the new
    // 70,00, before the file is asked to say the same.
    ASSERT_EQ(banco().value(somaGrupo, grupo).asCurrency(), Currency());

    const OpcoesGed o = opcoesGed(pastaArquivos(QStringLiteral("ged-deducao")));
    GeradorGed(banco()).gerar(o);
    const auto set = lerConjunto(o);
    // The code is compared padded to its ten positions, while the bank fields are trimmed on both
    // sides, so differences in padding between table and file do not matter.
    std::vector<std::map<QString, QString>> doGrupo;
    for (const auto& r :
         onde(set.at("ReceitaOrcamentaria.txt"), QStringLiteral("CODIGO"), receita.leftJustified(10, u' ')))
        if (r.at("TPLANCAMENTO") == QLatin1String("1") && r.at("BANCO").trimmed() == bancoEntrada.trimmed() &&
            r.at("AGENCIA").trimmed() == agencia.trimmed() && r.at("CONTA").trimmed() == conta.trimmed())
            doGrupo.push_back(r);
    // One record means that the entry and its deduction were netted together, and that a group
    // netting to zero is still written.
    ASSERT_EQ(doGrupo.size(), 1u);
    // Zero fills the 16 positions as 13 digits, a comma and 2 decimals, without a sign.
    EXPECT_EQ(doGrupo[0].at("VALOR"), QStringLiteral("0000000000000,00")) << doGrupo[0].at("VALOR").toStdString();
    EXPECT_EQ(doGrupo[0].at("MMAA"), QStringLiteral("032021"));

    // Every participant row, as the table holds it, once.
    QStringList esperados, lidos;
    // The rows are read without any condition on unit or month and put together in the file's
    // widths: 9 for the number, the kind as stored, and 14 for the supplier.
    db::Query p(banco());
    p.setSql(QStringLiteral("select NUMERO, TIPOLICI, FORNECEDOR from TBLICIFORNEC"));
    for (p.open(); !p.eof(); p.next())
        esperados << p.field(0).asString().leftJustified(9, u' ') + p.field(1).asString() +
                         p.field(2).asString().leftJustified(14, u' ');
    for (const auto& r : set.at("FornecLicitacao.txt"))
        lidos << r.at("NUMERO") + r.at("TIPOLICI") + r.at("FORNECEDOR");
    ASSERT_FALSE(esperados.isEmpty());
    // Sorting takes the row order out of the comparison. Lists keep repetitions, so a row written
    // twice or left out still shows.
    esperados.sort();
    lidos.sort();
    EXPECT_EQ(lidos, esperados);
}

} // namespace tavrin::test

namespace tavrin::test {

// "Fonte.txt" holds the active sources of the revenue edition in use, each
// code zero-filled to three digits and its description on one line, cut to
// 50; "Funcao.txt" keeps every record 50 wide after the code, a description
// of 52 characters (as TBFUNCAO allows) cut at 50 rather than pushing the
// closing frame out of its place.
TEST_F(Ged, TheSourceAndFunctionFilesKeepTheirRowsOnOneLineAndTheirWidth)
{
    // Removes the rows inserted by this test, also when an ASSERT leaves it early. Being declared
    // first, it is destroyed last, after the query opened further down. The codes used must not
    // belong to the generated year, since the delete goes by code.
    struct Limpeza {
        ~Limpeza()
        {
            BancoAno().execute(QStringLiteral("delete from TBFONTE where CODIGO in ('9', '8', '7')"));
            BancoAno().execute(QStringLiteral("delete from TBFUNCAO where CODIGO = '97'"));
        }
    } limpeza;
    const QString longa = QStringLiteral("RECURSO ") + QString(52, u'X'); // 60 characters
    // Code 7 appears twice, inactive in version 2 and active in version 1. Each row fails one
    // condition and meets the other, so a missing filter on either ATIVA or VERSAO would let "007"
    // into the file.
    const struct {
        const char* codigo;
        const char* ativa;
        int versao;
        QString descricao;
    } fontes[] = {
        {"9", "S", 2, QStringLiteral("FONTE") + QChar(13) + QChar(10) + QStringLiteral("DE TESTE")},
        {"8", "S", 2, longa},
        {"7", "N", 2, QStringLiteral("INATIVA")},
        {"7", "S", 1, QStringLiteral("OUTRA VERSAO")},
    };
    for (const auto& f : fontes)
        banco().execute(QStringLiteral("insert into TBFONTE (CODIGO, DESCR, ATIVA, VERSAO) values (:c, :d, :a, :v)"),
                        {{"c", QString::fromLatin1(f.codigo)},
                         {"d", f.descricao},
                         {"a", QString::fromLatin1(f.ativa)},
                         {"v", f.versao}});
    // The text has 26 characters and is followed by 26 more, two beyond the field. The cut must
    // leave 24 of the Y.
    const QString funcao52 = QStringLiteral("FUNCAO DE DESCRICAO LONGA ") + QString(26, u'Y');
    ASSERT_EQ(funcao52.size(), 52);
    banco().execute(QStringLiteral("insert into TBFUNCAO (CODIGO, DESCR) values ('97', :d)"), {{"d", funcao52}});

    const OpcoesGed o = opcoesGed(pastaArquivos(QStringLiteral("ged-fontes")));
    GeradorGed(banco()).gerar(o);
    const auto set = lerConjunto(o);

    QStringList esperados, lidos;
    db::Query q(banco());
    // The expected codes come from the whole table, so the sources of the generated year are
    // checked together with those inserted above.
    q.setSql(QStringLiteral("select CODIGO from TBFONTE where ATIVA = 'S' and VERSAO = 2"));
    for (q.open(); !q.eof(); q.next())
        esperados << q.field(0).asString().trimmed().rightJustified(3, u'0');
    std::map<QString, QString> descricoes;
    for (const auto& r : set.at("Fonte.txt")) {
        lidos << r.at("CODIGO");
        // Kept by code for the two checks below. A code written twice would be hidden in this map
        // but not in lidos, which is compared in full.
        descricoes[r.at("CODIGO")] = r.at("DESCR");
    }
    esperados.sort();
    lidos.sort();
    EXPECT_EQ(lidos, esperados);
    EXPECT_FALSE(lidos.contains(QStringLiteral("007")));
    // The stored CR LF becomes a single space, which gives 14 characters and leaves 36 blanks to
    // fill the field.
    EXPECT_EQ(descricoes[QStringLiteral("009")], QStringLiteral("FONTE DE TESTE").leftJustified(50, u' '));
    EXPECT_EQ(descricoes[QStringLiteral("008")], longa.left(50));

    const auto funcao = onde(set.at("Funcao.txt"), QStringLiteral("CODIGO"), QStringLiteral("97"));
    // The record's width and closing frame were already checked by ler while the set was read, so
    // what remains is where the description was cut.
    ASSERT_EQ(funcao.size(), 1u);
    EXPECT_EQ(funcao[0].at("DESCR"), funcao52.left(50));
}

} // namespace tavrin::test

namespace tavrin::test {

// The reversal files take only reversals (TPLANCAMENTO 2) of the unit's
// commitments, each marked "S" with its history on one line; a liquidation
// without invoice date leaves its eight places blank; a commitment without
// work or agreement writes eight zeros in each.
TEST_F(Ged, ReversalsLiquidationsAndCommitmentsFillTheirFieldsAsTheLayoutSays)
{
    const db::Params ug{{"ug", kUgTeste}};
    const QString orgaosUg = QStringLiteral("(select CODIGO from TBORGAO where UND_GESTORA = :ug)");
    // A payment of one of the unit's commitments serves as the source of the reversal, so the copy
    // already has a commitment that the reversal file accepts.
    const int pagamento = banco()
                              .value(QStringLiteral("select min(ID) from TBCAIXA where MMAA = '032021' and RD = 2 "
                                                    "and OE = 1 and TPLANCAMENTO = 1 and NEMP in (select NEMP from "
                                                    "TBEMPENHO where ORGAO in ") +
                                         orgaosUg + u')',
                                     ug)
                              .asInt();
    ASSERT_GT(pagamento, 0);
    // The copy keeps the payment's NEMP and changes its entry kind to 2. The distinctive history,
    // with a line break in it, is what finds the record in the file afterwards.
    copiarLinha(QStringLiteral("TBCAIXA"), QStringLiteral("ID = :c"), {{"c", pagamento}},
                {{QStringLiteral("CODIGO"), proximo("TBCAIXA", "CODIGO")},
                 {QStringLiteral("ID"), proximo("TBCAIXA", "ID")},
                 {QStringLiteral("TPLANCAMENTO"), 2},
                 {QStringLiteral("HISTORICO"),
                  QStringLiteral("ESTORNO") + QChar(13) + QChar(10) + QStringLiteral("DO PAGAMENTO")}});
    // The liquidation and the commitment are taken separately and need not belong together, since
    // each is looked up in its own file by its own number.
    const int liquidacao = banco()
                               .value(QStringLiteral("select min(CODIGO) from TBLIQUIDACAO where MMAA = '032021' and "
                                                     "ORGAO in ") +
                                          orgaosUg,
                                      ug)
                               .asInt();
    banco().execute(QStringLiteral("update TBLIQUIDACAO set DATANF = null where CODIGO = :c"), {{"c", liquidacao}});
    const int empenho =
        banco()
            .value(QStringLiteral("select max(NEMP) from TBEMPENHO where MMAA = '032021' and ORGAO in ") + orgaosUg, ug)
            .asInt();
    banco().execute(QStringLiteral("update TBEMPENHO set NUMEROOBRA = null, CONVENIO = null where NEMP = :n"),
                    {{"n", empenho}});

    const OpcoesGed o = opcoesGed(pastaArquivos(QStringLiteral("ged-estornos")));
    GeradorGed(banco()).gerar(o);
    const auto set = lerConjunto(o);

    const auto& estornos = set.at("EstornoPagamentoEmpenho.txt");
    // The count includes the reversal added above and any that the year already had, so an
    // ordinary payment let into the file or a reversal left out changes it.
    EXPECT_EQ(int(estornos.size()),
              banco()
                  .value(QStringLiteral("select count(*) from TBCAIXA where MMAA = '032021' and RD = 2 and OE = 1 and "
                                        "TPLANCAMENTO = 2 and NEMP in (select NEMP from TBEMPENHO where ORGAO in ") +
                             orgaosUg + u')',
                         ug)
                  .asInt());
    for (const auto& r : estornos)
        EXPECT_EQ(r.at("S"), QStringLiteral("S"));
    // The field is compared at its full 120 positions, so the text must have one space in place of
    // the line break and blanks up to the end.
    const auto nosso =
        onde(estornos, QStringLiteral("HISTORICO"), QStringLiteral("ESTORNO DO PAGAMENTO").leftJustified(120, u' '));
    ASSERT_EQ(nosso.size(), 1u);
    // The reversal must show the commitment of the payment it was copied from, read again here
    // through the original row's ID.
    EXPECT_EQ(
        nosso[0].at("NEMP"),
        nemp(banco().value(QStringLiteral("select NEMP from TBCAIXA where ID = :c"), {{"c", pagamento}}).asInt()));
    EXPECT_EQ(nosso[0].at("ANO"), QStringLiteral("2021"));

    const auto l = onde(set.at("LiquidacaoEmpenho.txt"), QStringLiteral("CODIGO"), nemp(liquidacao));
    ASSERT_EQ(l.size(), 1u);
    // A missing date is blanks, unlike the missing work and agreement numbers below, which are
    // zeros: two fields of 8 make the 16 compared there.
    EXPECT_EQ(l[0].at("DATANF"), QString(8, u' '));
    const auto e = onde(set.at("Empenhos.txt"), QStringLiteral("NEMP"), nemp(empenho));
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].at("NUMEROOBRA") + e[0].at("CONVENIO"), QString(16, u'0'));
}

} // namespace tavrin::test
