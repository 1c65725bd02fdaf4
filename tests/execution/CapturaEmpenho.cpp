// Saves a picture of the commitment form (for a person to look at):
// captura_empenho <copy of a year database> <file.png> [lista|inclusao|classificacao]
// (classificacao: a new commitment with its action and nature typed, the
// source still to come).
// It puts a few sample rows into the copy it is given. Run under Xvfb.
#include "core/Contexto.h"
#include "db/Database.h"
#include "execution/forms/TFrmEmpenho.h"
#include "shell/Bancos.h"

#include <QApplication>
#include <QLineEdit>
#include <QTimer>

namespace {

// Puts sample rows into the given database, opens the commitment form in the state asked for and
// saves its picture. main connects first, because exemplos writes through that connection, and
// sets the operator's context before the form is built. The picture is taken from a timer inside
// the event loop, which then ends the program. The exit code is 0 for a saved picture, 1 when
// saving fails and 2 when arguments are missing.
void exemplos(tavrin::db::Database& b)
{
    // "update or insert ... matching" lets the program run again on the same copy without doubling
    // rows. The codes come before the TBLOADESPESAS row that uses them.
    const char* linhas[] = {
        "update or insert into TBFUNCAO (CODIGO, DESCR) values ('04', 'ADMINISTRACAO') matching (CODIGO)",
        "update or insert into TBSUBFUNCAO (CODIGO, DESCR) values ('122', 'ADMINISTRACAO GERAL') matching (CODIGO)",
        "update or insert into TBPROGRAMA (CODIGO, DESCR, TIPO) values ('0002', 'GESTAO', 1) matching (CODIGO)",
        "update or insert into TBACAO (CODIGO, TIPO, DESCR) values ('2001', 'A', 'MANUTENCAO') matching (CODIGO)",
        "update or insert into TBNDESP (CODIGO, DESCR) values ('3390300000', 'MATERIAL DE CONSUMO') matching (CODIGO)",
        "update or insert into TBFONTE (CODIGO, DESCR, ATIVA, VERSAO) values ('001', 'RECURSOS ORDINARIOS', 'S', 2) "
        "matching (CODIGO, VERSAO)",
        "update or insert into TBORGAO (CODIGO, DESCR, GRUPO_CONT, AUTARQUIA, PODER, UND_GESTORA, INCORPORADO) "
        "values ('02001', 'SECRETARIA DE ADMINISTRACAO', 1, 'N', '2', '201001', 'N') matching (CODIGO)",
        "update or insert into TBFORNEC (CODIGO, NOME, TIPOCREDOR, MMAA, DATACAD, CPFCNPJ, OPERADOR) values (901, "
        "'PAPELARIA CENTRAL LTDA', '2', '012021', '2021-01-02', '11222333000181', '52998224725') matching (CODIGO)",
        "update or insert into TBFORNEC (CODIGO, NOME, TIPOCREDOR, MMAA, DATACAD, CPFCNPJ, OPERADOR) values (902, "
        "'JOSE DA SILVA', '1', '012021', '2021-01-02', '00052998224725', '52998224725') matching (CODIGO)",
        "update or insert into TBLOADESPESAS (CONTROLE, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, "
        "VL_PROPOSTA, VL_LEIATUAL, OV, FS, ANOLOA, SEQUENCIA) values ('000901', '02001', '04', '122', '0002', '2001', "
        "'3390300000', '001', 50000, 50000, 'N', 'F', '2021', 901) "
        "matching (ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, ANOLOA)",
    };
    for (const char* l : linhas)
        b.execute(QString::fromUtf8(l));
    // Gives commitments 1000001 to 1000003, dated 3 to 5 February 2021, with 150, 300 and 450
    // passed to fromUnits. The one :d value fills both DATA and DATACAD.
    for (int i = 1; i <= 3; ++i)
        b.execute(
            QStringLiteral("update or insert into TBEMPENHO (NEMP, DATA, FORNECEDOR, ORGAO, FUNCAO, SUBFUNCAO, "
                           "PROGRAMA, ACAO, NDESP, FONTE, SUBELEMENTO, TPCREDOR, TPSERVICO, TPEMPENHO, TPMETA, VALOR, "
                           "VL_SDFICHA, OBRA, BENS, MMAA, DATACAD, ANOLOA, OPERADOR, HISTORICO) values (:n, :d, "
                           "'11222333000181', '02001', '04', '122', '0002', '2001', '3390300000', '001', '099', 2, 1, "
                           "'1', '7', :v, 50000, 'N', 'N', '022021', :d, '2021', '52998224725', "
                           "'VALOR QUE ORA SE EMPENHA P/ ATENDER DESPESA COM MATERIAL DE EXPEDIENTE') matching (NEMP)"),
            {{"n", 1000000 + i}, {"d", QDate(2021, 2, 2 + i)}, {"v", tavrin::Currency::fromUnits(150 * i)}});
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 3)
        return 2;
    tavrin::ctx().iniciar();
    tavrin::BancoAno().connect(QString::fromLocal8Bit(argv[1]));
    exemplos(tavrin::BancoAno());
    auto& c = tavrin::ctx();
    // The context has to agree with the sample rows: month 022021 is their MMAA, and group 1 and
    // unit 201001 are those of the TBORGAO row.
    c.CompetenciaAtual = QStringLiteral("022021");
    c.GrupoTrabalho = 1;
    c.UnidadeGestora = QStringLiteral("201001");
    c.NivelAcesso = 1;
    c.PermissaoOperador = 1;
    c.CpfOperador = QStringLiteral("52998224725");
    // Only "inclusao" and "classificacao" are compared, so "lista", any other word or no word at
    // all shows the form as it opens.
    const QString modo = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();
    const bool inclusao = modo == QStringLiteral("inclusao");
    int r = 0;
    {
        // The inner block destroys the form before the database is disconnected.
        tavrin::TFrmEmpenho janela;
        if (inclusao) {
            janela.incluir();
            // Answers the selection at once with 901, the SEQUENCIA of the sample budget row, so
            // that no person has to choose. It must be in place before localizarCodigo runs.
            janela.selecionarCodigo = [] { return QStringLiteral("901"); };
            janela.findChild<QLineEdit*>(QStringLiteral("edtCodReduzido"))->setText(QStringLiteral("901"));
            janela.localizarCodigo();
        } else if (modo == QStringLiteral("classificacao")) {
            janela.incluir();
            // Both texts are codes inserted by exemplos. The results of findChild are used
            // unchecked, so the object names must match those in the form.
            janela.findChild<QLineEdit*>(QStringLiteral("edtAcao"))->setText(QStringLiteral("2001"));
            janela.findChild<QLineEdit*>(QStringLiteral("edtNatureza"))->setText(QStringLiteral("3390300000"));
        }
        janela.show();
        // The half second lets the event loop lay out and paint the window before it is grabbed.
        QTimer::singleShot(500, [&] {
            r = janela.grab().save(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
            app.quit();
        });
        app.exec();
    }
    tavrin::BancoAno().disconnect();
    return r;
}
