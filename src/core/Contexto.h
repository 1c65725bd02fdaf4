#pragma once
// The working context: who works, on which work unit, year, competência and
// work group, where the data and output folders are, and what a ribbon
// action hands to the form it opens. One instance for the whole program.
#include <QDate>
#include <QString>

namespace tavrin {

struct ContextoTrabalho {
    // Program, connection and operator
    QString VersaoSistema;
    QString NotaRodape;
    QString PastaPrograma; // with a final '/'
    bool TerminalService = false;
    QString ServidorBanco;
    QString PastaServidorAcesso;
    bool LoginConfirmado = false;
    QString CpfOperador;
    QString NomeOperador;
    int NivelAcesso = 0;
    int PermissaoOperador = 0;
    QString GruposTrabalhoOperador;
    QString UsuarioSemCpf;

    // Year, competência and versions
    QString AnoExercicio;     // "AAAA"
    QString CompetenciaAtual; // "MMAAAA"
    QString DataSessao;       // "dd/mm/aaaa"
    int UltimaAtualizacao = 0;
    QString VersaoReceita;
    QString VersaoFonte;

    // Work unit
    int IdUnidade = 0;         // ACESSO.ID of the open unit
    QString IdUnidadeTrabalho; // the same, as the two digits of file names
    QString NomeUnidadeTrabalho;
    QString NomeEntidade;
    QString NomeMunicipio;
    QString TituloEstado;
    QString DescricaoUnidadeSelecionada;
    QString CaminhoBancoExercicio;
    QString PastaExercicio;
    QString PastaExtratos;
    QString PastaCapturaSagres;
    QString ArquivoLogo;

    // Work group and managing unit
    int GrupoTrabalho = 0;
    QString DescricaoGrupoTrabalho;
    QString OrgaoGrupoTrabalho;
    QString OrgaoIncorporado;
    QString UnidadeGestora;
    QString CnpjEntidade;
    QString NomeContador;
    QString CrcContador;
    QString NomeGestor;
    QString NomeTesoureiro;
    QString ArquivoAssinaturaGestor;
    QString ArquivoAssinaturaContador;
    QString BloquearSaldo;
    QString DataProcessamento;
    QString DataEnvioTCE;
    QString CaminhoGeracao;

    // Hand-over values of the ribbon actions
    int ModoTelaExecucao = 0;
    int ModoMudanca = 0;
    int ModoOperacao = 0;
    QString AnoPPA1, AnoPPA2, AnoPPA3, AnoPPA4, AnoLOA;
    QString ModoTelaPPA, ModoTelaLOA;
    QString TipoHistoricoLOA;
    QString TipoContasRelatorio;
    int NumeroEmpenhoSelecionado = 0;
    QString AnoEmpenhoSelecionado;
    QString CodigosSelecionados;
    QString FiltroCamposSelecionados; // SQL condition answered by TFrmSelecaoCampo
    bool SelecaoCampoConfirmada = false;
    QString FornecedorSelecionado; // CPF/CNPJ answered by TFrmSelecionarFornec
    QString UfRetencao;            // state of the retention types offered
    int NumeroCopias = 0;
    bool ImprimirDataHora = false;

    // Start-up values that do not depend on the login.
    void iniciar();

    // A path of the program folder given the Windows way ("Config\TS.ini"):
    // the same relative name under PastaPrograma with '/' separators.
    QString caminhoPrograma(const QString& relativo) const;
};

// The program's single working context.
ContextoTrabalho& ctx();

// Windows-style relative path ("Config\TS.ini") to a '/' one.
QString caminhoLocal(const QString& windowsPath);
// Joins a folder and a Windows-style relative name.
QString juntarCaminho(const QString& pasta, const QString& relativo);
// The folder with exactly one final '/'.
QString comBarraFinal(const QString& pasta);

// The registration date of a record keyed now (DATACAD): the session's date
// (DataSessao, the machine's day) moved into the exercise of the working
// competência when it lies outside it (diaCadastroNoExercicio); the
// session's date or today when the competência is not set.
QDate dataCadastroSessao();

// The revenue edition (tbReceita.VERSAO) a session works under until the
// user picks another: the one whose codes carry the STN codes of 2018 on.
inline constexpr int kVersaoReceitaPadrao = 2;

inline const QString kTituloAplicacao = QStringLiteral("KVEL2021");
// The program's title in the exercise `anoExercicio` ("KVEL" and the year),
// the windows without a caption of their own (the wait form) show; the
// fixed one before an exercise is open.
inline QString tituloAplicacao(const QString& anoExercicio)
{
    return anoExercicio.isEmpty() ? kTituloAplicacao : QStringLiteral("KVEL") + anoExercicio;
}

} // namespace tavrin
