#pragma once
// "Cadastro do Plano de Contas (Padrão PCASP)": the list of the chart with
// its searches, orders and selections and the printouts, and two
// maintenance tabs over one account. Every rule is in registries/PlanoContas.
#include "kit/forms/Janela.h"
#include "registries/PlanoContas.h"
#include "registries/RegistryDef.h"

#include "db/Dataset.h"
#include "report/Report.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace tavrin {

class ComboLookup;
class GradeDataset;
class GrupoRadio;
class ListaDupla;

class TFrmPContas : public JanelaModal {
    Q_OBJECT
public:
    explicit TFrmPContas(db::Database& banco, QWidget* parent = nullptr);
    ~TFrmPContas() override;

    db::Dataset& contas() { return contas_; }
    void incluir();
    void alterar();
    void excluir();
    void gravar();
    void cancelar();
    void buscarCodigo();
    void relacionarReceitas();
    void relacionarRetencao();
    void desabilitarFontes();
    // An account being included or altered (its pages in the tabs).
    bool alteracoesPendentes() const override;

private:
    QWidget* montarLista();
    QWidget* montarEspecificacao();
    QWidget* montarDetalhamento();
    void mostrarManutencao(bool sim);
    void paraTela();
    void daTela();
    void tipoAlterado();
    void posicionar(int codigo);
    void imprimir(std::unique_ptr<report::Report> rel, const QString& titulo);

    db::Database& banco_;
    db::Dataset contas_, pcasp_, grupos_;
    db::Subscription rotulos_;
    GravacaoConta g_;
    QString grupoProposto_; // the group last proposed, replaced while the user keeps it
    QTabWidget* abas_;
    QWidget *lista_, *especificacao_, *detalhamento_;
    GradeDataset* grade_;
    QLineEdit *buscaCodigo_, *buscaDescricao_, *buscaConta_;
    QLineEdit *codigo_, *descricao_, *exercAnt_, *banco1_, *agencia_, *conta_, *nrec_, *anoRP_, *sagresRec_,
        *sagresDesp_, *ugSagres_, *rpps_, *conversor_, *convenio_, *grupoConta_, *dataCad_;
    ComboLookup *contabil_, *grupoPcasp_;
    GrupoRadio *tipo_, *tipoCC_, *aceita_, *situacao_;
    QComboBox *extraorc_, *rpExercicio_, *transferencia_, *retencao_, *covid_, *especial_, *ns_;
    QCheckBox *usarConversor_, *alterarData_;
    ListaDupla* fontes_;
};

} // namespace tavrin
