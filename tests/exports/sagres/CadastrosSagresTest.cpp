// The register and relation files. A unit of their own (209006, organs
// 09006-09008, work group 97) added to the generated 2021 carries every
// shape the files must handle: accounts active, inactive and without a
// number at the bank, sources active and not, creditors under a CPF, a
// CNPJ and a CPF kept with its three zeros, a manager who is also an
// organ's officer, payroll groups, commitments with and without their work
// and procurement, and the extra-budget accounts of the 2018 relations.
// Then the files of the generated unit read back and checked against SQL.
#include "AnoGeradoSagres.h"
#include "LeituraSagres.h"

#include "db/Query.h"
#include "exports/sagres/BalanceteSagres.h"
#include "exports/sagres/ContadoresSagres.h"
#include "exports/sagres/LayoutsSagres.h"
#include "exports/sagres/TSagres2018.h"
#include "exports/sagres/TSagres2021.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <set>
#include <tuple>

namespace tavrin::test {

namespace {

// The same number stands as a literal in the TBOBRA insert of bancoComUnidadeCadastros and at the
// head of the file names expected by CapturaDiariaSoNoDiaDoCadastro, so a change here must reach
// those places too.
const QString kUnidadeCadastros = QStringLiteral("209006");
// Held by the unit's manager and by the officer of organ 09006, which is what lets the officers'
// test see a repeated CPF. Creditor 96003 has these digits behind three zeros.
const QString kCpfGestorCadastros = QStringLiteral("11144477735");
// As long as the creditor's name field, so it must come out whole and without padding, where "ABC"
// needs 77 blanks.
const QString kNome80Cadastros = QString(80, u'N');

// The bank account number is a db::Value so that a caller can register an account with a null one.
// mmaa is the competência of registration, which the 2018 files filter by, and datacad the day,
// which the daily capture filters by; the two are given separately and must agree. Group 97 ties
// the account to the organs of the unit.
void contaCadastros(db::Database& b, int codigo, const db::Value& conta, const QString& ca, const QString& mmaa,
                    const QDate& datacad, const db::Params& extra = {})
{
    b.execute(QStringLiteral(R"(insert into TBPCONTAS (CODIGO, CODCONTA, DESCRICAO, ACEITALAN, EXTRAORC, NS, CA,
        TIPOCONTA, TRANSFERENCIA, DATACAD, RETENCAO, MMAA, TPESPECIAL, OPERADOR, COD_EXERCANT, BANCO, AGENCIA, CONTA,
        GRUPO_CONTA, TIPO_CC)
        values (:codigo, :codconta, 'CONTA MOVIMENTO', 'S', 0, 'S', :ca, '1', 0, :datacad, '0', :mmaa, 0,
                '00000000000', 0, '1', '12', :conta, 97, 3))"),
              {{"codigo", codigo},
               {"codconta", QStringLiteral("C%1").arg(codigo)},
               {"ca", ca},
               {"datacad", datacad},
               {"mmaa", mmaa},
               {"conta", conta}});
    for (const auto& [coluna, valor] : extra)
        b.execute(QStringLiteral("update TBPCONTAS set %1 = :v where CODIGO = :c").arg(coluna),
                  {{"v", valor}, {"c", codigo}});
}

// An extra-budget account of the 2018 relations, registered in March.
void contaExtraCadastros(db::Database& b, int codigo, const QString& codconta, const QString& pcasp,
                         const QString& sagres, const db::Value& rpExercicio, const QString& mmaa = "032021")
{
    // One :sagres value fills both SAGRESREC and SAGRESDESP, so the revenue and the expense
    // relation must give the same pairs. CONTA and GRUPO_CONTA stay null and TIPOCONTA is '5',
    // which keeps these rows out of the bank account files. rpExercicio may be null, a case apart
    // from 'N'.
    b.execute(QStringLiteral(R"(insert into TBPCONTAS (CODIGO, CODCONTA, CONTABIL_PCASP, DESCRICAO, ACEITALAN,
        EXTRAORC, RPEXERCICIO, NS, CA, TIPOCONTA, TRANSFERENCIA, DATACAD, RETENCAO, MMAA, TPESPECIAL, OPERADOR,
        COD_EXERCANT, SAGRESREC, SAGRESDESP)
        values (:codigo, :codconta, :pcasp, 'CONSIGNACAO', 'S', 1, :rp, 'S', '1', '5', 0, '2021-03-01', '0', :mmaa, 0,
                '00000000000', 0, :sagres, :sagres))"),
              {{"codigo", codigo},
               {"codconta", codconta},
               {"pcasp", pcasp},
               {"rp", rpExercicio},
               {"mmaa", mmaa},
               {"sagres", sagres}});
}

// Every creditor made here is registered on 2 March 2021, so the 2018 file of March and the daily
// capture of that day both find it. The document is stored just as given, leading zeros included.
void fornecedorCadastros(db::Database& b, int codigo, const QString& nome, const QString& tipo, const QString& doc)
{
    b.execute(QStringLiteral(R"(insert into TBFORNEC (CODIGO, NOME, TIPOCREDOR, MMAA, DATACAD, CPFCNPJ, OPERADOR)
        values (:codigo, :nome, :tipo, '032021', '2021-03-02', :doc, '00000000000'))"),
              {{"codigo", codigo}, {"nome", nome}, {"tipo", tipo}, {"doc", doc}});
}

// All the commitments belong to organ 09006 and name unit 301001 as the one of the procurement, so
// a relation that wrote the commitment's own unit there would show 209006 instead. obra and
// licitacao may be null; a null work also sets OBRA to 'N'.
void empenhoCadastros(db::Database& b, int nemp, const QString& mmaa, const db::Value& obra, const db::Value& licitacao,
                      const QString& tpMeta = "7")
{
    // The competência is month then year: "032021" gives mid(2) = 2021 and left(2) = 03, hence 10
    // March 2021. The same date serves as DATA and DATACAD, and the year goes to ANOLOA.
    const QDate data(mmaa.mid(2).toInt(), mmaa.left(2).toInt(), 10);
    b.execute(QStringLiteral(R"(insert into TBEMPENHO (NEMP, DATA, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP,
        FONTE, SUBELEMENTO, TPCREDOR, TPSERVICO, TPEMPENHO, TPMETA, VALOR, VL_SDFICHA, NUMEROLICI, TPLICI,
        UND_GESTORA_LICI, OBRA, NUMEROOBRA, BENS, MMAA, DATACAD, ANOLOA, OPERADOR)
        values (:nemp, :data, '09006', '04', '122', '0001', '2001', '3390390000', '001', '099', 1, 1, '1', :meta,
                100, 100, :lici, '03', '301001', :temObra, :obra, 'N', :mmaa, :data, :ano, '00000000000'))"),
              {{"nemp", nemp},
               {"data", data},
               {"meta", tpMeta},
               {"lici", licitacao},
               {"temObra", obra.isNull() ? "N" : "S"},
               {"obra", obra},
               {"mmaa", mmaa},
               {"ano", mmaa.mid(2)}});
}

// The generated 2021 with a managing unit of these tests: a copy of its own,
// so that the process's other tests see the year as generated (the unit
// pick lists of the SAGRES prints would show it).
db::Database& bancoComUnidadeCadastros()
{
    // Both live until the process ends, and pasta is declared first so that b is destroyed before
    // it: the folder with the database file must outlast the object using that file. The
    // connected() test makes the inserts below run once, on the first call; later calls get the
    // same rows. A row added here therefore reaches the expected lists of every test that uses
    // this unit.
    static QTemporaryDir pasta;
    static db::Database b;
    if (b.connected())
        return b;
    abrirCopiaAnoGeradoSagres(b, pasta.filePath(QStringLiteral("cadastros2021.fdb")), 2021);
    // The manager's name and CPF here are the first line expected in the officers' file.
    b.execute(QStringLiteral("insert into TBEMPRESA (CNPJ, UND_GESTORA, GESTOR, CPF_GESTOR) "
                             "values ('99999999000191', :ug, 'PREFEITO DE TESTE', :cpf)"),
              {{"ug", kUnidadeCadastros}, {"cpf", kCpfGestorCadastros}});
    // GRUPO_CONT 97 is the link between organ and bank account: an account belongs to the unit
    // when its GRUPO_CONTA is among the groups of the unit's organs.
    const auto orgao = [&](const QString& codigo, const QString& ordenador, const QString& responsavel,
                           const QString& cpf) {
        b.execute(QStringLiteral("insert into TBORGAO (CODIGO, DESCR, GRUPO_CONT, AUTARQUIA, UND_GESTORA, ORDENADOR, "
                                 "RESPONSAVEL, CPF, DATACAD) values (:c, 'ORGAO DE TESTE', 97, 'N', :ug, :o, :r, "
                                 ":cpf, '2021-01-04')"),
                  {{"c", codigo}, {"ug", kUnidadeCadastros}, {"o", ordenador}, {"r", responsavel}, {"cpf", cpf}});
    };
    // Three organs for three outcomes: an officer who is the manager and must not be repeated, an
    // officer of its own, and one with ORDENADOR 'N' that must not appear.
    orgao("09006", "S", "PREFEITO DE TESTE", kCpfGestorCadastros);
    orgao("09007", "S", "SECRETARIA DE OBRAS", "52998224725");
    orgao("09008", "N", "SEM ORDENAR", "12345678909");

    // Registered on 2 March: the two the daily capture of that day lists.
    contaCadastros(b, 9601, "1234", "1", "032021", QDate(2021, 3, 2));
    // Inactive and registered in January: listed by 2021 with situation 0, left out by 2018 in
    // March, and back in 2018's January file.
    contaCadastros(b, 9602, "000000009602", "0", "012021", QDate(2021, 1, 4));
    // A number made of zeros is not a null one: 2021 lists this account, 2018 leaves it out.
    contaCadastros(b, 9603, "000000000000", "1", "032021", QDate(2021, 3, 2));
    // The null number keeps this account out of every account file, although it is active and
    // registered in March.
    contaCadastros(b, 9604, db::Value(), "1", "032021", QDate(2021, 3, 2));
    // Account 9601 has two active sources and an inactive one; 9602 has an active source, but the
    // account itself is inactive. The 2021 relation must look at both flags to leave out 190 and
    // the line of 9602.
    for (const auto& [conta, fonte, ativa] : {std::tuple{9601, "112", "S"}, std::tuple{9601, "001", "S"},
                                              std::tuple{9601, "190", "N"}, std::tuple{9602, "001", "S"}})
        b.execute(QStringLiteral("insert into TBTPPAGO (PCONTAS, TPPAGO, ATIVA) values (:p, :t, :a)"),
                  {{"p", conta}, {"t", fonte}, {"a", ativa}});

    // Eleven digits, so this creditor is written in the CPF layout.
    fornecedorCadastros(b, 96001, "ABC", "1", "52998224725");
    fornecedorCadastros(b, 96002, kNome80Cadastros, "2", "11222333000181");
    // A person's creditor type, 1, with a document of fourteen digits. The length decides the
    // layout, not the type: the record must take the CNPJ layout and keep the three zeros.
    fornecedorCadastros(b, 96003, "CPF COM ZEROS", "1", "00011144477735");

    // Stored short to show that the groups' file fills the code with zeros to ten digits: '123'
    // comes out as 0000000123. The next group is stored already filled, while its liquidation
    // names it as "45".
    b.execute(QStringLiteral("insert into TBGRUPOFOLHA (CODIGO, DESCRICAO, UND_GESTORA, MMAA) values "
                             "('123', 'FOLHA DOS EFETIVOS', :ug, '012021')"),
              {{"ug", kUnidadeCadastros}});
    b.execute(QStringLiteral("insert into TBGRUPOFOLHA (CODIGO, DESCRICAO, UND_GESTORA, MMAA) values "
                             "('0000000045', 'FOLHA DOS CONTRATADOS', :ug, '032021')"),
              {{"ug", kUnidadeCadastros}});

    // GERAR_INFO 'N' is the point of this work: commitment 9600002 refers to it and must give no
    // line in the commitment and work relation.
    b.execute(QStringLiteral(R"(insert into TBOBRA (NUMERO, DTCADASTRO, DESCRICAO, LOCALIZACAO, TIPO, CATEGORIA,
        FONTEREC, SITUACAO, PRAZOCONC, MMAA, DATACAD, INCORPORA, OPERADOR, UND_GESTORA, GERAR_INFO)
        values ('00962021', '2021-01-04', 'OBRA NAO INFORMADA', 'CENTRO', '01', '1', '1', '1', '122021', '012021',
                '2021-01-04', 'N', '00000000000', '209006', 'N'))"));
    // Takes a work of the generated year that is to be reported; the one just inserted cannot be
    // chosen, being marked 'N'. EmpenhosComObraLicitacaoETipoDeMeta runs the same query again to
    // know which number to expect, so the two must stay alike.
    const QString obraInformada =
        b.value(QStringLiteral("select min(NUMERO) from TBOBRA where GERAR_INFO = 'S'")).asString();
    // The sole March commitment with both a reportable work and a procurement number, hence the
    // one line of each relation.
    empenhoCadastros(b, 9600001, "032021", obraInformada, "000032021");
    // The work exists but is not to be reported, and the procurement number is blank rather than
    // null.
    empenhoCadastros(b, 9600002, "032021", "00962021", "");
    // No work 99999999 is registered here, and the procurement number is null, the other way of
    // having none.
    empenhoCadastros(b, 9600003, "032021", "99999999", db::Value());
    // As complete as 9600001 but of February, so it catches a relation that forgets to filter by
    // competência.
    empenhoCadastros(b, 9600004, "022021", obraInformada, "000032021");
    // The kinds of target asked for June and July 2020.
    empenhoCadastros(b, 9600005, "012020", db::Value(), db::Value(), "4");
    // With the January one above and the July one below, this shows whether the file gathers the
    // months up to the competência: June must bring January's too, but not July's.
    empenhoCadastros(b, 9600006, "062020", db::Value(), db::Value(), "9");
    empenhoCadastros(b, 9600007, "072020", db::Value(), db::Value(), "5");

    // Code 925 has three digits so that the seven-digit field shows its zeros, 0000925. The group
    // is given as "45", without zeros, to tell the two forms of the liquidation file apart.
    b.execute(QStringLiteral(R"(insert into TBLIQUIDACAO (CODIGO, EMPENHO, PARCELA, ANO, DATA, VALOR, ORGAO, MMAA,
        DATACAD, GRUPOFOLHA, OPERADOR) values (:c, :e, 1, '2021', '2021-03-10', 100, '09006', '032021', '2021-03-10',
        :g, '00000000000'))"),
              {{"c", 925}, {"e", 9600001}, {"g", "45"}});
    // Same month and organ as the other liquidation, differing in its null group, which alone must
    // keep it out of the file.
    b.execute(QStringLiteral(R"(insert into TBLIQUIDACAO (CODIGO, EMPENHO, PARCELA, ANO, DATA, VALOR, ORGAO, MMAA,
        DATACAD, GRUPOFOLHA, OPERADOR) values (:c, :e, 1, '2021', '2021-03-10', 100, '09006', '032021', '2021-03-10',
        :g, '00000000000'))"),
              {{"c", 926}, {"e", 9600002}, {"g", db::Value()}});

    // Extra-budget accounts, in their codes' order: a short SAGRES code
    // before a whole one of the same PCASP code; that code again after
    // another one; the year's commitments payable; no mark at all; another
    // competência.
    contaExtraCadastros(b, 9611, "21881059901", "218810105", "1234567", "N");
    // The first whole code of 218810105. The account before it has seven characters, 1234567, and
    // must neither be written nor use up the PCASP code's single line.
    contaExtraCadastros(b, 9612, "21881050101", "218810105", "12345678", "N");
    contaExtraCadastros(b, 9613, "21881060001", "218810106", "22222222", "N");
    // Comes after an account of 218810106, so the repetition of 218810105 is not next to its first
    // line. Comparing with the previous account alone would write 33333333 as a second line.
    contaExtraCadastros(b, 9614, "21881070001", "218810105", "33333333", "N");
    // Marked 'S', a commitment payable of the year, so it is passed over and 218810107 is left for
    // the next account to name.
    contaExtraCadastros(b, 9615, "21881070101", "218810107", "44444444", "S");
    // A null mark counts as not payable. In SQL a bare RPEXERCICIO <> 'S' is unknown for null and
    // would drop this account, and with it the whole line of 218810107.
    contaExtraCadastros(b, 9616, "21881070201", "218810107", "55555555", db::Value());
    // Eligible in all but its competência, so 218810103 must be missing from the March file.
    contaExtraCadastros(b, 9617, "21881030001", "218810103", "66666666", "N", "022021");
    return b;
}

// Keeps the path beside the result because success does not imply a file: an operation the year
// does not have succeeds and writes nothing. existe() asks the disk at each call.
struct ArquivoCadastro {
    QString caminho;
    ResultadoSagres resultado;
    bool existe() const { return QFile::exists(caminho); }
};

// Runs one generator operation on a path built from nome, which comes without its extension. The
// success check is an EXPECT, so a failure is reported with its motivo and the caller still gets
// the path back. Names must differ within a test, or a second run would go to the same path as the
// first.
ArquivoCadastro escreverCadastro(const QString& pasta, const QString& nome,
                                 const std::function<ResultadoSagres(const QString&)>& operacao)
{
    ArquivoCadastro a{QDir(pasta).filePath(nome + QStringLiteral(".txt")), {}};
    a.resultado = operacao(a.caminho);
    EXPECT_TRUE(a.resultado) << nome.toStdString() << ": " << a.resultado.motivo.toStdString();
    return a;
}

// Collects the raw field of each record in file order, padding included, so a comparison with its
// result checks order, fill and width together: "1234" comes back with eight blanks after it.
QStringList camposCadastros(const std::vector<RegistroLido>& linhas, const QString& campo)
{
    QStringList r;
    for (const RegistroLido& l : linhas)
        r << l.bruto(campo);
    return r;
}

} // namespace

TEST(CadastrosSagres, ContasEFontesPagadorasDe2019EDe2018)
{
    db::Database& b = bancoComUnidadeCadastros();
    PastaArquivosTeste pasta(QStringLiteral("sagres"), QStringLiteral("cadastro-contas"));
    // One context serves the generators of both years, so the differences found below come from
    // the year's rules and not from the data.
    const ContextoSagres c{&b, QStringLiteral("032021"), kUnidadeCadastros};
    TSagres2021 g2021(c);
    TSagres2018 g2018(c);

    const auto contas = lerArquivoSagres(
        escreverCadastro(pasta.path(), "Contas2021", [&](const QString& a) { return g2021.CadastroContas(a, {}); })
            .caminho,
        layoutCadastroContaBancaria(), Codificacao::Utf8);
    // Active and inactive alike; the account without a number never.
    EXPECT_EQ(camposCadastros(contas, "ContaBancaria"), QStringList({"1234        ", "000000009602", "000000000000"}));
    // The same order as the numbers above, so the 0 belongs to account 000000009602.
    EXPECT_EQ(camposCadastros(contas, "Situacao"), QStringList({"1", "0", "1"}));
    // Stops the test before contas[0] is read from an empty file.
    ASSERT_FALSE(contas.empty());
    EXPECT_EQ(contas[0].bruto("Banco"), QStringLiteral("1  "));
    EXPECT_EQ(contas[0].bruto("Agencia"), QStringLiteral("12    "));
    // Fifteen letters and 45 blanks, a field of 60.
    EXPECT_EQ(contas[0].bruto("Descricao"), QStringLiteral("CONTA MOVIMENTO") + QString(45, u' '));
    EXPECT_EQ(contas[0].bruto("TipoContaCorrente"), QStringLiteral("3"));
    // contadoresSagres() is reached without a generator, so the count is not tied to g2021. It is
    // read here, before this test writes other account files with other totals.
    EXPECT_EQ(contadoresSagres().Contas.qtd, 3);

    // Two active sources of one account: 1, 2 for each; the inactive source
    // and the inactive account's give nothing.
    const auto fontes = lerArquivoSagres(
        escreverCadastro(pasta.path(), "Fontes2021",
                         [&](const QString& a) { return g2021.RelacionamentoCCorrenteFontePagadora(a, {}); })
            .caminho,
        layoutRelacionamentoCCorrenteFontePagadora(), Codificacao::Utf8);
    QStringList pares;
    for (const RegistroLido& l : fontes)
        pares << l.texto("ContaBancaria") + u' ' + l.bruto("FonteExercicio") + l.bruto("Fonte");
    // Each text is account, year digit and source: "1234 2112" is account 1234, digit 2, source
    // 112. The sources come in order of code, 001 before 112 although 112 was inserted first, and
    // two sources by two digits make four lines.
    EXPECT_EQ(pares, QStringList({"1234 1001", "1234 2001", "1234 1112", "1234 2112"}));

    // 2018 in March: the competência's accounts but the one numbered zeros;
    // the inactive sources related too; Windows-1252.
    const auto contas2018 = lerArquivoSagres(
        escreverCadastro(pasta.path(), "Contas2018", [&](const QString& a) { return g2018.CadastroContas(a, {}); })
            .caminho,
        layoutCadastroContaBancaria(), Codificacao::Windows1252);
    // Of the four accounts, 9602 is of January, 9603 is numbered zeros and 9604 has no number,
    // which leaves 9601.
    EXPECT_EQ(camposCadastros(contas2018, "ContaBancaria"), QStringList({"1234        "}));
    // In January every account of the unit, still not the one numbered zeros.
    TSagres2018 janeiro2018({&b, QStringLiteral("012021"), kUnidadeCadastros});
    const auto contasJaneiro =
        lerArquivoSagres(escreverCadastro(pasta.path(), "ContasJaneiro2018",
                                          [&](const QString& a) { return janeiro2018.CadastroContas(a, {}); })
                             .caminho,
                         layoutCadastroContaBancaria(), Codificacao::Windows1252);
    // Account 9601 is here although registered in March: the January file does not look at the
    // competência of registration.
    EXPECT_EQ(camposCadastros(contasJaneiro, "ContaBancaria"), QStringList({"1234        ", "000000009602"}));
    const auto fontes2018 = lerArquivoSagres(
        escreverCadastro(pasta.path(), "Fontes2018",
                         [&](const QString& a) { return g2018.RelacionamentoCCorrenteFontePagadora(a, {}); })
            .caminho,
        layoutRelacionamentoCCorrenteFontePagadora(), Codificacao::Windows1252);
    // Three sources of 9601, the inactive 190 among them, twice each. The source of 9602 is
    // missing because that account was registered in January, not March.
    EXPECT_EQ(camposCadastros(fontes2018, "Fonte"), QStringList({"001", "001", "112", "112", "190", "190"}));
}

TEST(CadastrosSagres, FornecedoresNasFormasDoDocumento)
{
    db::Database& b = bancoComUnidadeCadastros();
    PastaArquivosTeste pasta(QStringLiteral("sagres"), QStringLiteral("fornecedores"));
    // 2018 in March: the creditors registered in the competência only.
    TSagres2018 g({&b, QStringLiteral("032021"), kUnidadeCadastros});
    const QString arquivo = escreverCadastro(pasta.path(), "Fornecedores2018", [&](const QString& a) {
                                return g.Fornecedores(a, {});
                            }).caminho;
    // Read as bytes, since the file mixes records of two lengths and no single layout can read it
    // whole.
    QList<QByteArray> linhas = lerBytes(arquivo).split('\n');
    // The line end of the last record leaves an empty piece after the split, and it must go before
    // the lines are counted.
    linhas.removeLast();
    ASSERT_EQ(linhas.size(), 3);
    // Cases stand in the order of the creditors' codes, 96001 to 96003, because the loop pairs
    // them with the lines by position. The third joins the CNPJ layout to creditor type 1, the
    // mark of a CPF kept with its zeros.
    const struct {
        const RecordLayout* layout;
        const char* documento;
        QString nome;
        const char* tipo;
    } casos[] = {
        {&layoutFornecedoresCpf(), "52998224725", QStringLiteral("ABC") + QString(77, u' '), "1"},
        {&layoutFornecedoresCnpj(), "11222333000181", kNome80Cadastros, "2"},
        {&layoutFornecedoresCnpj(), "00011144477735", QStringLiteral("CPF COM ZEROS") + QString(67, u' '), "1"},
    };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(casos[i].documento);
        // Splitting at the line feed leaves one more character of the line end after the record;
        // without dropping it the length would be one over the layout's.
        const QString linha = QString::fromLatin1(linhas[i].chopped(1));
        // Checked before the fields are cut: a record in the wrong layout stops here instead of
        // giving shifted fields.
        ASSERT_EQ(linha.size(), casos[i].layout->comprimento);
        const RegistroLido r = lerRegistro(*casos[i].layout, linha);
        EXPECT_EQ(r.bruto("CpfCnpj"), QString::fromLatin1(casos[i].documento));
        EXPECT_EQ(r.bruto("Nome"), casos[i].nome);
        EXPECT_EQ(r.bruto("TipoCredor"), QString::fromLatin1(casos[i].tipo));
        EXPECT_EQ(r.bruto("Zeros"), QStringLiteral("000000"));
    }
}

TEST(CadastrosSagres, OrdenadorGestorPrimeiroUmaVezSo)
{
    db::Database& b = bancoComUnidadeCadastros();
    PastaArquivosTeste pasta(QStringLiteral("sagres"), QStringLiteral("ordenador"));
    TSagres2021 g({&b, QStringLiteral("032021"), kUnidadeCadastros});
    // The candidates are the manager and the officers of three organs. The one of 09006 repeats
    // the manager's CPF and 09008 does not order expense, so two lines remain, the manager's
    // first.
    const auto linhas = lerArquivoSagres(
        escreverCadastro(pasta.path(), "Ordenador", [&](const QString& a) { return g.Ordenador(a, {}); }).caminho,
        layoutOrdenador(), Codificacao::Utf8);
    // The organ whose officer is the manager adds none; the organ that does
    // not order expense neither.
    ASSERT_EQ(linhas.size(), 2u);
    EXPECT_EQ(linhas[0].bruto("Cpf"), kCpfGestorCadastros);
    // The name field has 50 positions, filled with blanks on the right.
    EXPECT_EQ(linhas[0].bruto("Nome"), QStringLiteral("PREFEITO DE TESTE").leftJustified(50));
    EXPECT_EQ(linhas[1].bruto("Cpf"), QStringLiteral("52998224725"));
    // Creditor ABC has this same CPF; the name must still be the organ's RESPONSAVEL.
    EXPECT_EQ(linhas[1].texto("Nome"), QStringLiteral("SECRETARIA DE OBRAS"));
}

TEST(CadastrosSagres, GruposDaFolhaELiquidacoesComGrupo)
{
    db::Database& b = bancoComUnidadeCadastros();
    PastaArquivosTeste pasta(QStringLiteral("sagres"), QStringLiteral("folha"));
    // January lists every group of the unit, March those registered in it.
    for (const auto& [competencia, esperado] : {std::pair{"012021", QStringList({"0000000045", "0000000123"})},
                                                std::pair{"032021", QStringList({"0000000045"})}}) {
        // A generator is bound to its competência, so each month needs its own, and the month in
        // the file name keeps the two files apart.
        TSagres2021 g({&b, QString::fromLatin1(competencia), kUnidadeCadastros});
        const auto grupos =
            lerArquivoSagres(escreverCadastro(pasta.path(), QStringLiteral("Grupos") + competencia,
                                              [&](const QString& a) { return g.CodigoAgrupamentoFolhaPagamento(a); })
                                 .caminho,
                             layoutCodigoAgrupamentoFolhaPagamento(), Codificacao::Utf8);
        // Group 45 was inserted after 123 but comes first, so the expected order is that of the
        // codes. It also appears in January, although registered in March.
        EXPECT_EQ(camposCadastros(grupos, "Codigo"), esperado) << competencia;
    }

    const ContextoSagres c{&b, QStringLiteral("032021"), kUnidadeCadastros};
    TSagres2021 g(c);
    // The liquidation without a group gives no line.
    for (const auto& caso : {std::pair{false, "0000000045"}, std::pair{true, "45        "}}) {
        // The flag changes how the group is written: false fills the stored "45" with zeros to ten
        // digits, true writes it as stored and pads it with blanks.
        const bool terceiros = caso.first;
        const auto linhas = lerArquivoSagres(
            escreverCadastro(pasta.path(), QStringLiteral("Liquidacoes%1").arg(int(terceiros)),
                             [&](const QString& a) {
                                 return g.RelacionamentoLiquidacaoCodigoAgrupamentoFolhaPagamento(a, terceiros);
                             })
                .caminho,
            layoutRelacionamentoLiquidacaoFolha(), Codificacao::Utf8);
        ASSERT_EQ(linhas.size(), 1u);
        // Reads the file again as plain text to check the commitment and the liquidation by
        // position. Positions count from 0: the commitment takes 11 to 17 and the liquidation 18
        // to 24.
        const QString linha =
            QString::fromUtf8(lerBytes(pasta.arquivo(QStringLiteral("Liquidacoes%1.txt").arg(int(terceiros)))));
        EXPECT_EQ(linha.mid(11, 7), QStringLiteral("9600001"));
        EXPECT_EQ(linha.mid(18, 7), QStringLiteral("0000925"));
        EXPECT_EQ(linhas[0].bruto("GrupoFolha"), QString::fromLatin1(caso.second));
    }
    // 2018 had no such file.
    const ArquivoCadastro nenhum = escreverCadastro(pasta.path(), "Liquidacoes2018", [&](const QString& a) {
        return TSagres2018(c).RelacionamentoLiquidacaoCodigoAgrupamentoFolhaPagamento(a, false);
    });
    // escreverCadastro has already required success, so together they say that 2018 accepts the
    // call and leaves no file.
    EXPECT_FALSE(nenhum.existe());
}

TEST(CadastrosSagres, EmpenhosComObraLicitacaoETipoDeMeta)
{
    db::Database& b = bancoComUnidadeCadastros();
    PastaArquivosTeste pasta(QStringLiteral("sagres"), QStringLiteral("relacoes-empenho"));
    TSagres2021 g({&b, QStringLiteral("032021"), kUnidadeCadastros});
    // The same choice as in bancoComUnidadeCadastros, so this is the work that commitment 9600001
    // was given.
    const QString obra = b.value(QStringLiteral("select min(NUMERO) from TBOBRA where GERAR_INFO = 'S'")).asString();
    // The work comes from the generated data, so its unit is read from the database and not taken
    // to be the commitment's.
    const QString unidadeObra =
        b.value(QStringLiteral("select UND_GESTORA from TBOBRA where NUMERO = :n"), {{"n", obra}}).asString();
    // The work not to be reported and the work not registered give no line.
    const auto obras = lerArquivoSagres(
        escreverCadastro(pasta.path(), "Obras", [&](const QString& a) { return g.RelacionamentoEmpenhoObra(a); })
            .caminho,
        layoutRelacionamentoEmpenhoObra(), Codificacao::Utf8);
    // March has three commitments with a work number and one survives; 9600004 has the same work
    // but is of February.
    ASSERT_EQ(obras.size(), 1u);
    // Organ 09006 followed by commitment 9600001.
    EXPECT_EQ(obras[0].bruto("Orgao") + obras[0].bruto("NumeroEmpenho"), QStringLiteral("090069600001"));
    EXPECT_EQ(obras[0].texto("UnidadeGestoraObra"), unidadeObra);
    EXPECT_EQ(obras[0].bruto("NumeroObra"), obra);
    // Neither a null nor a blank procurement number is a procurement.
    const auto licitacoes =
        lerArquivoSagres(escreverCadastro(pasta.path(), "Licitacoes",
                                          [&](const QString& a) { return g.RelacionamentoEmpenhoLicitacao(a); })
                             .caminho,
                         layoutRelacionamentoEmpenhoLicitacao(), Codificacao::Utf8);
    // Commitment 9600002 has a blank number and 9600003 a null one; 9600004 has a number but
    // belongs to February.
    ASSERT_EQ(licitacoes.size(), 1u);
    EXPECT_EQ(licitacoes[0].bruto("NumeroEmpenho"), QStringLiteral("9600001"));
    // Unit 301001, number 000032021 and type 03, joined. The unit is the one recorded for the
    // procurement, not 209006.
    EXPECT_EQ(licitacoes[0].bruto("UnidadeGestoraLicitacao") + licitacoes[0].bruto("NumeroLicitacao") +
                  licitacoes[0].bruto("TipoLicitacao"),
              QStringLiteral("30100100003202103"));

    // The kind of target: every commitment up to June (July), none asked in
    // August 2020 nor in any month of 2021.
    const struct {
        const char* competencia;
        QStringList empenhos; // empty: no file
    } casos[] = {
        {"062020", {"9600005", "9600006"}},
        {"072020", {"9600005", "9600006", "9600007"}},
        {"082020", {}},
        {"062021", {}},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.competencia);
        // The generator of the competência's year.
        const auto gMeta = criarGeradorSagres({&b, QString::fromLatin1(k.competencia), kUnidadeCadastros});
        const ArquivoCadastro a =
            escreverCadastro(pasta.path(), QStringLiteral("TipoMeta") + k.competencia,
                             [&](const QString& l) { return gMeta->RelacionamentoEmpenhoTipoMeta(l); });
        // Both sides must agree: an expected list means a file, an empty list means none at all,
        // not a file without lines.
        ASSERT_EQ(a.existe(), !k.empenhos.isEmpty());
        // Nothing to read in the months where the file is not asked.
        if (!a.existe())
            continue;
        // The 2020 files are read as Windows-1252, unlike the 2021 ones, which are UTF-8.
        const auto metas = lerArquivoSagres(a.caminho, layoutRelacionamentoEmpenhoTipoMeta(), Codificacao::Windows1252);
        EXPECT_EQ(camposCadastros(metas, "NumeroEmpenho"), k.empenhos);
        ASSERT_FALSE(metas.empty());
        // The first line is that of 9600005, made in January 2020 with target 4: the year 2020 and
        // then 4.
        EXPECT_EQ(metas[0].bruto("Exercicio") + metas[0].bruto("TipoMeta"), QStringLiteral("20204"));
    }
}

TEST(CadastrosSagres, RelacionamentosExtraDe2018UmaLinhaPorPcasp)
{
    db::Database& b = bancoComUnidadeCadastros();
    PastaArquivosTeste pasta(QStringLiteral("sagres"), QStringLiteral("relacoes-extra"));
    TSagres2018 g({&b, QStringLiteral("032021"), kUnidadeCadastros});
    // Joins both raw fields of a line, in file order, so that a repeated PCASP code or a wrong
    // account chosen for it shows in the list.
    const auto pares = [](const std::vector<RegistroLido>& linhas) {
        QStringList r;
        for (const RegistroLido& l : linhas)
            r << l.bruto("ContaPcasp") + u' ' + l.bruto("CodigoSagres");
        return r;
    };
    // A PCASP code's first account with a whole SAGRES code names it once,
    // whatever the accounts' order.
    const auto receita = lerArquivoSagres(
        escreverCadastro(pasta.path(), "Receita", [&](const QString& a) { return g.RelacionamentoReceitaExtra(a); })
            .caminho,
        layoutRelacionamentoExtra(), Codificacao::Windows1252);
    // For 218810105 the short 1234567 is passed over, 12345678 is taken and the later 33333333
    // dropped. For 218810107 the payable 44444444 is passed over and 55555555 taken. 218810103 is
    // of February.
    EXPECT_EQ(pares(receita), QStringList({"218810105 12345678", "218810106 22222222", "218810107 55555555"}));
    const auto despesa = lerArquivoSagres(
        escreverCadastro(pasta.path(), "Despesa", [&](const QString& a) { return g.RelacionamentoDespesaExtra(a); })
            .caminho,
        layoutRelacionamentoExtra(), Codificacao::Windows1252);
    // Equal to the revenue list because the accounts were given one code for both columns.
    EXPECT_EQ(pares(despesa), QStringList({"218810105 12345678", "218810106 22222222", "218810107 55555555"}));
    EXPECT_EQ(contadoresSagres().RelDespExt.qtd, 3);
    // From 2019 the court has no such files.
    TSagres2021 g2021({&b, QStringLiteral("032021"), kUnidadeCadastros});
    // The call succeeds, as escreverCadastro requires, but must leave no file.
    EXPECT_FALSE(escreverCadastro(pasta.path(), "Receita2021", [&](const QString& a) {
                     return g2021.RelacionamentoReceitaExtra(a);
                 }).existe());
}

// The daily capture of 1 to 3 March through the run's boxes: the register
// files only for the day something was registered; the officers' file
// every day, with the manager.
TEST(CadastrosSagres, CapturaDiariaSoNoDiaDoCadastro)
{
    db::Database& b = bancoComUnidadeCadastros();
    PastaArquivosTeste pasta(QStringLiteral("sagres"), QStringLiteral("cadastros-diarios"));
    TSagres2021 g({&b, QStringLiteral("032021"), kUnidadeCadastros});
    // The request repeats the unit and the competência of the generator's context; the two must
    // name the same month for the days below to fall in it.
    PedidoBalancete p;
    p.pasta = pasta.path();
    p.unidadeGestora = kUnidadeCadastros;
    p.competencia = QStringLiteral("032021");
    p.inicio = QDate(2021, 3, 1);
    p.fim = QDate(2021, 3, 3);
    // One set of files per day from inicio to fim, instead of one for the month.
    p.diario = true;
    // Boxes are found by the name of the operation, which need not be that of the file:
    // CadastroContas gives CadastroContaBancaria.
    for (const char* op : {"CadastroContas", "RelacionamentoCCorrenteFontePagadora", "Fornecedores", "Ordenador"})
        p.marcadas.push_back(linhaCaixa(QString::fromLatin1(op)));
    const ResultadoBalancete r = gerarBalanceteSagres(b, g, p, {});
    // Failures are gathered in r.falhas, so the message lists them together.
    EXPECT_TRUE(r.ok()) << r.falhas.join(u'\n').toStdString();
    // Sorted by name, which puts the days in order, since the day follows the unit: 209006, 02,
    // 032021, then the kind of file.
    QStringList nomes = QDir(pasta.path()).entryList(QDir::Files, QDir::Name);
    // Six files: the officers' for each of the three days, and on 2 March the accounts, their
    // sources and the creditors too, all registered with that date. An empty register must leave
    // no file on days 1 and 3.
    EXPECT_EQ(nomes,
              QStringList({"20900601032021Ordenador.txt", "20900602032021CadastroContaBancaria.txt",
                           "20900602032021Fornecedores.txt", "20900602032021Ordenador.txt",
                           "20900602032021RelacionamentoCCorrenteFontePagadora.txt", "20900603032021Ordenador.txt"}));
}

// The generated unit's files for March 2021 against the database.
TEST(CadastrosSagres, AnoGeradoConfereComSql)
{
    // The generated database itself and not the copy with unit 209006; this test reads it and must
    // not insert anything.
    db::Database& b = anoGeradoSagres(2021);
    PastaArquivosTeste pasta(QStringLiteral("sagres"), QStringLiteral("cadastros2021"));
    const ContextoSagres c{&b, QStringLiteral("032021"), kUnidadeSagres};
    TSagres2021 g(c);
    // Binds the competência to :c and the unit to :ug in the SQL it is given. The queries select a
    // second column, a constant 0, beside the count, as somaSelecao takes a pair and the count
    // alone matters here.
    const auto contar = [&](const QString& sql) { return somaSelecao(b, sql, c.competencia, c.unidadeGestora).linhas; };
    // Written once for the accounts and for their sources, so both counts rest on the same idea of
    // the unit's accounts. It begins with a blank because it is glued after "where" or "and", and
    // needs TBPCONTAS under the alias p.
    const QString contasDaUnidade = QStringLiteral(" p.TIPOCONTA = '1' and p.CONTA is not null and p.GRUPO_CONTA in "
                                                   "(select GRUPO_CONT from TBORGAO where UND_GESTORA = :ug)");

    const auto contas = lerArquivoSagres(
        escreverCadastro(pasta.path(), "Contas", [&](const QString& a) { return g.CadastroContas(a, {}); }).caminho,
        layoutCadastroContaBancaria(), Codificacao::Utf8);
    // Without this, an empty file would agree with a count of zero.
    EXPECT_GT(contas.size(), 0u);
    // The query has no competência: the 2021 register lists the unit's accounts whatever their
    // month of registration.
    EXPECT_EQ(int(contas.size()),
              contar(QStringLiteral("select count(*), 0 from TBPCONTAS p where") + contasDaUnidade));

    const auto fontes = lerArquivoSagres(
        escreverCadastro(pasta.path(), "Fontes",
                         [&](const QString& a) { return g.RelacionamentoCCorrenteFontePagadora(a, {}); })
            .caminho,
        layoutRelacionamentoCCorrenteFontePagadora(), Codificacao::Utf8);
    // Twice the count because each active source of an active account gives a line for year digit
    // 1 and another for 2.
    EXPECT_EQ(int(fontes.size()), 2 * contar(QStringLiteral("select count(*), 0 from TBTPPAGO t join TBPCONTAS p on "
                                                            "p.CODIGO = t.PCONTAS where t.ATIVA = 'S' and p.CA = '1' "
                                                            "and") +
                                             contasDaUnidade));

    // Every creditor of the year, each once, under its own document.
    const QString fornecedores =
        escreverCadastro(pasta.path(), "Fornecedores", [&](const QString& a) { return g.Fornecedores(a, {}); }).caminho;
    std::set<QString> documentos;
    // Taken by value, since the loop cuts the line end off its own copy.
    for (QByteArray linha : lerBytes(fornecedores).split('\n')) {
        // The piece after the last line end is empty and no record.
        if (linha.isEmpty())
            continue;
        linha.chop(1);
        const QString texto = QString::fromUtf8(linha);
        // The record's length tells its layout: 104 characters is the CPF one, anything else is
        // read as CNPJ. It is measured after decoding, because an accented letter takes two bytes
        // in UTF-8 and would make a CPF record look longer.
        const RecordLayout& l = texto.size() == 104 ? layoutFornecedoresCpf() : layoutFornecedoresCnpj();
        documentos.insert(lerRegistro(l, texto).texto("CpfCnpj"));
    }
    db::Query q(b);
    q.setSql(QStringLiteral("select CPFCNPJ from TBFORNEC"));
    q.open();
    std::set<QString> esperados;
    // Trimmed like the field read from the file with texto(), so that blanks on either side cannot
    // make equal documents differ.
    for (; !q.eof(); q.next())
        esperados.insert(q.field(0).asString().trimmed());
    // The query is not limited to March: the 2021 file carries the creditors of the whole table,
    // unlike the 2018 one, which keeps to the competência.
    EXPECT_EQ(documentos, esperados);

    const auto licitacoes =
        lerArquivoSagres(escreverCadastro(pasta.path(), "Licitacoes",
                                          [&](const QString& a) { return g.RelacionamentoEmpenhoLicitacao(a); })
                             .caminho,
                         layoutRelacionamentoEmpenhoLicitacao(), Codificacao::Utf8);
    EXPECT_GT(licitacoes.size(), 0u);
    // NUMEROLICI > '' leaves out blank numbers and null ones as well, a comparison with null never
    // being true. This is the rule the commitments 9600002 and 9600003 check one by one.
    EXPECT_EQ(int(licitacoes.size()),
              contar(QStringLiteral("select count(*), 0 from TBEMPENHO where MMAA = :c and NUMEROLICI > '' and ORGAO "
                                    "in (select CODIGO from TBORGAO where UND_GESTORA = :ug)")));
    const auto obras = lerArquivoSagres(
        escreverCadastro(pasta.path(), "Obras", [&](const QString& a) { return g.RelacionamentoEmpenhoObra(a); })
            .caminho,
        layoutRelacionamentoEmpenhoObra(), Codificacao::Utf8);
    // The inner join drops commitments whose work is not registered, and GERAR_INFO those whose
    // work is not to be reported.
    EXPECT_EQ(int(obras.size()),
              contar(QStringLiteral("select count(*), 0 from TBEMPENHO e join TBOBRA o on o.NUMERO = e.NUMEROOBRA "
                                    "where e.MMAA = :c and o.GERAR_INFO = 'S' and e.ORGAO in (select CODIGO from "
                                    "TBORGAO where UND_GESTORA = :ug)")));
    // No officer among the organs: the manager alone.
    const auto ordenador = lerArquivoSagres(
        escreverCadastro(pasta.path(), "Ordenador", [&](const QString& a) { return g.Ordenador(a, {}); }).caminho,
        layoutOrdenador(), Codificacao::Utf8);
    // Must hold before ordenador[0] is read.
    ASSERT_EQ(ordenador.size(), 1u);
    EXPECT_EQ(ordenador[0].texto("Nome"),
              b.value(QStringLiteral("select GESTOR from TBEMPRESA where UND_GESTORA = :ug"), {{"ug", kUnidadeSagres}})
                  .asString()
                  .trimmed());
    // The payroll groups registered in the month (the generated ones in
    // January) and the month's payroll liquidations under a group: a line each.
    const struct {
        // Each entry pairs an operation with the SQL that counts its lines. The lambdas hold g by
        // reference, so the table must not outlive the generator. The order matters: the last
        // check of the test takes the liquidations as folha[1].
        const char* nome;
        std::function<ResultadoSagres(const QString&)> operacao;
        QString sql;
    } folha[] = {
        {"Grupos", [&](const QString& a) { return g.CodigoAgrupamentoFolhaPagamento(a); },
         QStringLiteral("select count(*), 0 from TBGRUPOFOLHA where UND_GESTORA = :ug and MMAA = :c")},
        {"Liquidacoes",
         [&](const QString& a) { return g.RelacionamentoLiquidacaoCodigoAgrupamentoFolhaPagamento(a, false); },
         QStringLiteral("select count(*), 0 from TBLIQUIDACAO where MMAA = :c and GRUPOFOLHA > '' and ORGAO in "
                        "(select CODIGO from TBORGAO where UND_GESTORA = :ug)")},
    };
    for (const auto& f : folha) {
        const ArquivoCadastro a = escreverCadastro(pasta.path(), f.nome, f.operacao);
        // The file must be there even when the count is zero, as for the groups, which the
        // generated year registers in January and not in March.
        EXPECT_TRUE(a.existe()) << f.nome;
        int linhas = 0;
        // Lines are counted from the bytes, with no layout; trimming makes the piece after the
        // last line end count as nothing.
        for (const QByteArray& l : lerBytes(a.caminho).split('\n'))
            linhas += l.trimmed().isEmpty() ? 0 : 1;
        EXPECT_EQ(linhas, contar(f.sql)) << f.nome;
    }
    // Makes sure that the liquidations were compared with a count above zero.
    EXPECT_GT(contar(folha[1].sql), 0);
}

// January of the generated 2018: every extra-budget account but the year's
// commitments payable, one line per PCASP code.
TEST(CadastrosSagres, RelacionamentosExtraDoAnoGerado2018)
{
    db::Database& b = anoGeradoSagres(2018);
    PastaArquivosTeste pasta(QStringLiteral("sagres"), QStringLiteral("relacoes-extra2018"));
    TSagres2018 g({&b, QStringLiteral("012018"), kUnidadeSagres});
    const auto linhas = lerArquivoSagres(
        escreverCadastro(pasta.path(), "Receita", [&](const QString& a) { return g.RelacionamentoReceitaExtra(a); })
            .caminho,
        layoutRelacionamentoExtra(), Codificacao::Windows1252);
    // A set, because the order of the accounts does not matter here; repeated lines are caught
    // below by comparing sizes.
    std::set<QString> lidos;
    for (const RegistroLido& l : linhas)
        lidos.insert(l.bruto("ContaPcasp") + l.bruto("CodigoSagres"));
    db::Query q(b);
    // No competência in the query, since January takes the accounts of any month. It lists one
    // pair per distinct PCASP and SAGRES code, so it agrees with the file as long as no PCASP code
    // of the generated year has two different whole codes.
    q.setSql(QStringLiteral("select CONTABIL_PCASP || SAGRESREC from TBPCONTAS where EXTRAORC <> 0 and "
                            "RPEXERCICIO <> 'S' and char_length(SAGRESREC) = 8"));
    q.open();
    std::set<QString> esperados;
    for (; !q.eof(); q.next())
        esperados.insert(q.field(0).asString());
    EXPECT_FALSE(esperados.empty());
    EXPECT_EQ(lidos, esperados);
    // The set would hide a line written twice; equal sizes show that none was.
    EXPECT_EQ(linhas.size(), lidos.size());
}

} // namespace tavrin::test
