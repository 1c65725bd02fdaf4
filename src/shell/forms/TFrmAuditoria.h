#pragma once
// "Auditoria do Sistema": who registered which execution and treasury rows,
// in nine read-only tabs over TDMAuditoria (shell/Auditoria.h), filtered by
// a CPF prefix, a commitment number and a date range.
#include "kit/forms/Janela.h"
#include "shell/Auditoria.h"

#include <memory>

class QDateEdit;
class QLineEdit;
class QTabWidget;

namespace tavrin {

class EditMascara;

class TFrmAuditoria : public JanelaModal {
    Q_OBJECT
public:
    explicit TFrmAuditoria(db::Database& banco, QWidget* parent = nullptr);
    ~TFrmAuditoria() override;

    TDMAuditoria& DMAuditoria() { return *dm_; }
    EditMascara* edCpf() const { return cpf_; }
    QLineEdit* edEmpenho() const { return empenho_; }
    QTabWidget* abas() const { return abas_; }

    // Reloads the nine tabs with the typed filter.
    void AtualizaGrid();

private:
    std::unique_ptr<TDMAuditoria> dm_;
    EditMascara* cpf_;
    QLineEdit* empenho_;
    QDateEdit *inicio_, *fim_;
    QTabWidget* abas_;
};

} // namespace tavrin
